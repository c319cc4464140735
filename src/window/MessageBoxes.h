#pragma once
// The window's message boxes. Their text often quotes a file (a path file's bad line, a file
// name), so it is always shown as plain text: markup in a file is never rendered.
#include <QMessageBox>
#include <QString>
#include <memory>

namespace quill {

// An information box titled "QuIlLora" with an OK button, its text in Qt::PlainText.
std::unique_ptr<QMessageBox> plainMessageBox(QWidget* parent, const QString& text,
                                             QMessageBox::Icon icon = QMessageBox::Information);

// A Yes/No question in plain text (it may quote a style name from the settings file); true
// for Yes.
bool askPlainQuestion(QWidget* parent, const QString& title, const QString& text);

// Shows the box and waits for the user.
void showPlainMessage(QWidget* parent, const QString& text,
                      QMessageBox::Icon icon = QMessageBox::Information);

}  // namespace quill

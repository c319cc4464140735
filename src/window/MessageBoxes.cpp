/*
 * Builds Qt message boxes that show their text as plain text, so markup in quoted file content
 * appears literally. plainMessageBox hands the box to its caller, and showPlainMessage runs that
 * same box modally.
 */
#include "window/MessageBoxes.h"

#include <QCoreApplication>

namespace quill {
namespace {

// Gives tr() the quill::MessageBoxes translation context without needing a QObject class of that
// name.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(quill::MessageBoxes)
};

}  // namespace

std::unique_ptr<QMessageBox> plainMessageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    // The text starts empty and is set only after the format is fixed to plain text.
    auto box = std::make_unique<QMessageBox>(icon, Text::tr("QuIlLora"), QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

bool askPlainQuestion(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, QString(), QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    return box.exec() == QMessageBox::Yes;
}

void showPlainMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    plainMessageBox(parent, text, icon)->exec();
}

}  // namespace quill

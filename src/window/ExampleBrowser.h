#pragma once
// File > Open example...: the example recipes as their gallery pictures with their names. A
// click on Open, a double click or Enter opens the one chosen on a fresh picture.
#include <QDialog>
#include <QString>

class QListWidget;

namespace quill {

class ExampleBrowser : public QDialog {
    Q_OBJECT
public:
    static constexpr int kThumbnailSide = 128;

    // The examples of the folder (studio/Examples), each with its picture when it has one.
    ExampleBrowser(const QString& folder, QWidget* parent);
    // The name chosen, once the dialog was accepted.
    QString chosen() const;
    QListWidget* list() const { return list_; }
    // One line per example: its name, and " (no picture)" when it has none.
    QStringList lines() const;

private:
    QListWidget* list_ = nullptr;
};

}  // namespace quill

#include "window/MessageBoxes.h"

namespace quill {

std::unique_ptr<QMessageBox> plainMessageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    auto box = std::make_unique<QMessageBox>(icon, QStringLiteral("QuIlLora"), QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

void showPlainMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    plainMessageBox(parent, text, icon)->exec();
}

}  // namespace quill

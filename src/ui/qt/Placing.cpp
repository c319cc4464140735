/*
 * Helpers that create Qt child widgets at a fixed geometry under a parent, which owns them through
 * Qt's parent-child rule. Text is shown as plain text. panelWidget gives a top-centred QLabel when
 * captioned, otherwise a bare QWidget, and names it so it can be found later.
 */
#include "ui/qt/Placing.h"

#include <QFrame>

namespace quill {

QLabel* caption(QWidget* parent, const QString& text, QRect where, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setGeometry(where);
    return label;
}

void separator(QWidget* parent, QRect where) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(where);
}

QWidget* panelWidget(QWidget* parent, const char* name, QRect where, bool captioned) {
    QWidget* panel = nullptr;
    if (captioned) {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        panel = label;
    } else {
        panel = new QWidget(parent);
    }
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(where);
    return panel;
}

}  // namespace quill

/*
 * Creates widgets owned by their parent, names them and places them at fixed rectangles. Labels
 * get plain text format so their text is never read as markup.
 */
#include "window/NamedWidgets.h"

#include <QFrame>

namespace quill {

QLabel* caption(QWidget* parent, const QString& text, QRect where, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // Vertical centring is always added, so callers pass only the horizontal alignment.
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
    // A captioned panel is a QLabel whose text sits centred at its top; otherwise it is a bare
    // QWidget.
    if (captioned) {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        panel = label;
    } else {
        panel = new QWidget(parent);
    }
    // The name bytes are read as Latin-1.
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(where);
    return panel;
}

QSlider* trackBarWidget(QWidget* parent, const char* name, QRect where) {
    // place sets the object name and geometry; only orientation and ticks are set here.
    auto* s = place<QSlider>(parent, name, where);
    s->setOrientation(Qt::Horizontal);
    s->setTickPosition(QSlider::NoTicks);
    return s;
}

QLabel* plainLabel(QWidget* parent, const char* name, QRect where) {
    auto* l = place<QLabel>(parent, name, where);
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace quill

#pragma once
// Small helpers that make a widget, name it after its control and put it at its spot.
// The window's blocks have fixed sizes, so places are plain rectangles.
#include <QLabel>
#include <QRect>
#include <QSlider>
#include <QString>
#include <QWidget>

namespace quill {

template <class W>
W* place(QWidget* parent, const char* name, QRect where) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(where);
    return w;
}

// A horizontal track bar without tick marks.
QSlider* trackBarWidget(QWidget* parent, const char* name, QRect where);
// A label bound to a control, showing its text as plain text.
QLabel* plainLabel(QWidget* parent, const char* name, QRect where);
// A static caption of the window's own words (no control behind it).
QLabel* caption(QWidget* parent, const QString& text, QRect where, Qt::Alignment align = Qt::AlignLeft);
// A thin horizontal line between groups.
void separator(QWidget* parent, QRect where);
// A panel: a plain container, or a captioned one (the text drawn at its top).
QWidget* panelWidget(QWidget* parent, const char* name, QRect where, bool captioned = false);

}  // namespace quill

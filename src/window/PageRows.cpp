/*
 * Builds the rows of a control page from the NamedWidgets helpers. Each row function asks a
 * RowCursor for its rectangle. The cursor hands out full-width strips top to bottom and advances
 * by the height plus a gap, so rows appear in call order. Widgets are parented to the cursor's
 * page and named for their controls.
 */
#include "window/PageRows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "window/NamedWidgets.h"

namespace quill {
namespace {
constexpr int kLockWidth = 16;

QLabel* valueLabel(QWidget* parent, const char* name, QRect where) {
    QLabel* l = plainLabel(parent, name, where);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

// Width is fixed from the page width at construction: a 200-pixel page gives 194 usable pixels
// starting at x=3.
RowCursor::RowCursor(QWidget* page, int top) : page_(page), y_(top), width_(page->width() - 2 * kMargin) {}

QRect RowCursor::next(int h, int gap) {
    const QRect r(kMargin, y_, width_, h);
    // With y_ at 4, next(18) returns a rectangle at y 4 and leaves y_ at 24.
    y_ += h + gap;
    return r;
}

void barRow(RowCursor& rows, const char* bar, const char* label, const QString& text, int right) {
    // A gap of 0 puts the track bar right under the 14-pixel caption line.
    const QRect line = rows.next(kCaptionHeight, 0);
    const int usable = line.width() - right;
    caption(rows.page(), text, QRect(line.x(), line.y(), usable - kValueWidth, line.height()));
    valueLabel(rows.page(), label,
               QRect(line.x() + usable - kValueWidth, line.y(), kValueWidth, line.height()));
    const QRect under = rows.next(kSliderHeight);
    trackBarWidget(rows.page(), bar, QRect(under.x(), under.y(), usable, under.height()));
}

void compactBarRow(RowCursor& rows, const char* bar, const char* label, int right) {
    const QRect line = rows.next(kSliderHeight);
    const int usable = line.width() - right;
    // The bar stops 2 pixels short of the value label.
    trackBarWidget(rows.page(), bar, QRect(line.x(), line.y(), usable - kValueWidth - 2, line.height()));
    valueLabel(rows.page(), label,
               QRect(line.x() + usable - kValueWidth, line.y(), kValueWidth, line.height()));
}

void checkRow(RowCursor& rows, const char* name) {
    place<QCheckBox>(rows.page(), name, rows.next(kCheckHeight));
}

void radioRow(RowCursor& rows, const char* name) {
    // Turning auto-exclusivity off leaves ticking to the control model instead of Qt's sibling
    // grouping.
    auto* r = place<QRadioButton>(rows.page(), name, rows.next(kCheckHeight));
    // The control model keeps each group to one ticked button.
    r->setAutoExclusive(false);
}

void editRow(RowCursor& rows, const char* edit, const QString& text, int captionWidth) {
    const QRect line = rows.next(kEditHeight);
    caption(rows.page(), text, QRect(line.x(), line.y(), captionWidth, line.height()));
    place<QLineEdit>(rows.page(), edit,
                     QRect(line.x() + captionWidth, line.y(), line.width() - captionWidth, line.height()));
}

void lockBox(RowCursor& rows, const char* name, int firstTop, int secondTop) {
    // Midway between the end of the first bar row (firstTop plus 32) and the start of the second.
    // Tops 10 and 44 give 43, so the box top is 34.
    const int middle = (firstTop + secondTop + kCaptionHeight + kSliderHeight) / 2;
    // The box sits flush with the right margin, in the space that the bar rows' `right` argument
    // leaves free.
    const int x = RowCursor::kMargin + rows.width() - kLockWidth;
    place<QCheckBox>(rows.page(), name, QRect(x, middle - kCheckHeight / 2, kLockWidth, kCheckHeight));
}

}  // namespace quill

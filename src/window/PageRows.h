#pragma once
// The rows the pages are made of: a captioned track bar with its value label, a check
// box, a radio button, a captioned edit field; placed top to bottom by a RowCursor.
#include <QRect>
#include <QString>

class QWidget;

namespace quill {

// Places rows top to bottom inside a page of the control column.
class RowCursor {
public:
    RowCursor(QWidget* page, int top = 4);
    static constexpr int kMargin = 3;
    // The next row of height h across the page (less the margins); then gap pixels.
    QRect next(int h, int gap = 2);
    void skip(int pixels) { y_ += pixels; }
    int y() const { return y_; }
    int width() const { return width_; }
    QWidget* page() const { return page_; }

private:
    QWidget* page_;
    int y_;
    int width_;
};

constexpr int kCaptionHeight = 14;
constexpr int kSliderHeight = 18;
constexpr int kCheckHeight = 18;
constexpr int kEditHeight = 20;
constexpr int kComboHeight = 22;
constexpr int kButtonHeight = 24;
constexpr int kValueWidth = 40;

// Caption on the left and the value label on the right of one line, the track bar under
// them. `right` pixels are left free at the right edge (for a lock box).
void barRow(RowCursor& rows, const char* bar, const char* label, const QString& text, int right = 0);
// Track bar and value label on one line, no caption.
void compactBarRow(RowCursor& rows, const char* bar, const char* label, int right = 0);
void checkRow(RowCursor& rows, const char* name);
void radioRow(RowCursor& rows, const char* name);
// A caption on the left, the edit field on the rest of the line.
void editRow(RowCursor& rows, const char* edit, const QString& text, int captionWidth);
// A lock box at the right edge, centred on the line between two bar rows that start at
// firstTop and secondTop.
void lockBox(RowCursor& rows, const char* name, int firstTop, int secondTop);

}  // namespace quill

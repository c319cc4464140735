#pragma once
// The widgets of each block of the window, each named after its control and placed at a
// fixed spot. Only the widgets are made here; the binding fills in their values.
#include <QRect>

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

// The six pages of the tab control.
void buildFunctionPage(QWidget* page);
void buildColorsPage(QWidget* page);
void buildValuesPage(QWidget* page);
void buildPointsPage(QWidget* page);
void buildSvgPage(QWidget* page);
void buildPathsPage(QWidget* page);

// The action panel under the tabs.
void buildActionPanel(QWidget* panel);
// The controls that carry settings but are never shown, in a hidden group on Panel1.
void buildHiddenGroup(QWidget* group);
// The frame batch's panel (hidden; nothing shows it).
void buildAnimationPanel(QWidget* panel);

}  // namespace quill

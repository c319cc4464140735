/*
 * Lays out the action panel's widgets at fixed positions from the panel's current width. Three
 * buttons sit in two equal columns at the top, two checkbox rows follow, and then a single row
 * holds the opacity caption, its track bar and a right-aligned value label. Each widget gets its
 * object name, so other code must look the widgets up by these exact names.
 */
#include "window/ActionPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "window/NamedWidgets.h"
#include "window/PageRows.h"

namespace quill {

void buildActionPanel(QWidget* panel) {
    // Two columns with a margin on the left, in the middle and on the right. With a width of 300
    // and a margin of 8, half is (300 − 24) / 2 = 138 and the right column starts at 16 + 138 =
    // 154.
    const int half = (panel->width() - 3 * RowCursor::kMargin) / 2;
    const int right = 2 * RowCursor::kMargin + half;
    place<QPushButton>(panel, "btnByParameters", QRect(RowCursor::kMargin, 6, half, 28));
    place<QPushButton>(panel, "btnClear", QRect(right, 6, half, 28));
    place<QPushButton>(panel, "buttonSaveImage", QRect(RowCursor::kMargin, 38, half, 28));
    // The rows start at y 72, below the second button row, which spans 38 to 66.
    RowCursor rows(panel, 72);
    checkRow(rows, "cbDrawEachStep");
    checkRow(rows, "cbTransparent");
    const QRect line = rows.next(kSliderHeight);
    plainLabel(panel, "labelOpacityLabel", QRect(line.x(), line.y(), 46, line.height()));
    // The bar takes what is left between the 46-pixel caption (plus a 2-pixel gap) and the value
    // label at the row's right end.
    trackBarWidget(panel, "tbOpacity",
                   QRect(line.x() + 48, line.y(), line.width() - 48 - kValueWidth, line.height()));
    plainLabel(panel, "labelOpacity",
               QRect(line.right() + 1 - kValueWidth, line.y(), kValueWidth, line.height()))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace quill

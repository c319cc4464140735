/*
 * Creates the widgets for controls that are never shown, so that each control has a widget by its
 * name. Grid hands out rectangles row by row, left to right, in cells 96 pixels wide and 24 pixels
 * apart. Both builders use six columns and call newRow after each logical row. The widgets
 * themselves come from the NamedWidgets helpers, keyed by name strings that must match the
 * controls' names.
 */
#include "window/HiddenGroups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "window/NamedWidgets.h"

namespace quill {
namespace {

// Lays the never-shown groups out as a plain grid of cells, left to right. Their captions
// are never seen, so they are not offered for translation.
class Grid {
public:
    explicit Grid(int columns) : columns_(columns) {}
    // A span that does not fit in the columns left starts a new row first; with six columns and
    // column_ at 5, cell(2) wraps. At row 0, column 0, cell(2) gives x 4, y 4, width 2 * 96 - 4 =
    // 188 and height 20.
    QRect cell(int span = 1) {
        if (column_ + span > columns_) newRow();
        const QRect r(4 + column_ * kCell, 4 + row_ * 24, span * kCell - 4, 20);
        column_ += span;
        return r;
    }
    // The row count rises even when column_ is already 0, so two calls in a row leave an empty
    // row.
    void newRow() {
        column_ = 0;
        ++row_;
    }

private:
    static constexpr int kCell = 96;
    int columns_;
    int column_ = 0;
    int row_ = 0;
};

}  // namespace

void buildHiddenGroup(QWidget* group) {
    // Six columns hold one row of caption (one cell), track bar (two cells) and label (one cell),
    // which uses four cells.
    Grid grid(6);
    struct BarWithLabel {
        const char* bar;
        const char* label;
        const char* caption;
    };
    static const BarWithLabel bars[] = {
        {"tbLimitStart", "labelLimitStart", ""},
        {"tbLimitEnd", "labelLimitEnd", ""},
        {"tbStartScale", "labelStartScale", "Start Scale"},
        {"tbEndScale", "labelEndScale", "End Scale"},
        {"tbGrainEnd", "labelGrainEnd", "End Grain"},
    };
    // One row per entry: a caption, a two-cell bar, then its value label; the first two entries
    // get captions with empty text.
    for (const BarWithLabel& b : bars) {
        caption(group, QString::fromLatin1(b.caption), grid.cell());
        trackBarWidget(group, b.bar, grid.cell(2));
        plainLabel(group, b.label, grid.cell());
        grid.newRow();
    }
    place<QCheckBox>(group, "cbScale", grid.cell());
    grid.newRow();
    // Width and Height share one row: caption, combo box, caption, combo box.
    for (const auto& [name, text] :
         {std::pair{"cbImageWidth", "Width"}, std::pair{"cbImageHeight", "Height"}}) {
        caption(group, QString::fromLatin1(text), grid.cell());
        place<QComboBox>(group, name, grid.cell());
    }
    grid.newRow();
    // The last row holds the two buttons, each spanning two cells.
    place<QPushButton>(group, "btnLoadUserCurve", grid.cell(2));
    place<QPushButton>(group, "btnSpamUserCurve", grid.cell(2));
}

void buildAnimationPanel(QWidget* panel) {
    Grid grid(6);
    // The first row fills all six cells: a button, two check boxes, the counter label and the
    // two-cell progress bar.
    place<QPushButton>(panel, "btnSecretButton", grid.cell());
    place<QCheckBox>(panel, "cbStopMakingFrames", grid.cell());
    place<QCheckBox>(panel, "cbTTTTOffset", grid.cell());
    auto* counter = place<QLabel>(panel, "panelAnimationNE", grid.cell());
    counter->setAlignment(Qt::AlignCenter);
    counter->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; }"));
    place<QProgressBar>(panel, "pbAnimationFrames", grid.cell(2));
    grid.newRow();
    caption(panel, QStringLiteral("Frames"), grid.cell());
    trackBarWidget(panel, "tbFrames", grid.cell(2));
    plainLabel(panel, "labelFrames", grid.cell());
    grid.newRow();
    // Names are built from the quantity and the end: for Radius and Start, they are
    // editAnimationStartChangeRadius, tbAnimationStartFreqRadius and
    // labelAnimationStartFreqRadius. Four quantities times two ends give eight rows.
    for (const char* quantity : {"Radius", "Angle", "Bumps", "Smooth"}) {
        for (const char* end : {"Start", "End"}) {
            const QString q = QString::fromLatin1(quantity);
            const QString e = QString::fromLatin1(end);
            caption(panel, q + " " + e, grid.cell());
            // The built name is turned into Latin-1 bytes to fit the const char* name parameter.
            place<QLineEdit>(panel, ("editAnimation" + e + "Change" + q).toLatin1().constData(), grid.cell());
            trackBarWidget(panel, ("tbAnimation" + e + "Freq" + q).toLatin1().constData(), grid.cell(2));
            plainLabel(panel, ("labelAnimation" + e + "Freq" + q).toLatin1().constData(), grid.cell());
            grid.newRow();
        }
    }
    struct Amplitude {
        const char* list;
        const char* caption;
        const char* freq;
        const char* freqLabel;
    };
    static const Amplitude amplitudes[] = {
        {"comboAnimationRocks", "Rocks", "tbAnimationFreqRocks", "labelAnimationFreqRocks"},
        {"comboAnimationEllipseWidth", "W", "tbAnimationFreqW", "labelAnimationFreqW"},
        {"comboAnimationEllipseHeight", "H", "tbAnimationFreqH", "labelAnimationFreqH"},
    };
    // Three rows, each a caption, a combo box, a frequency bar and that bar's label.
    for (const Amplitude& a : amplitudes) {
        caption(panel, QString::fromLatin1(a.caption), grid.cell());
        place<QComboBox>(panel, a.list, grid.cell());
        trackBarWidget(panel, a.freq, grid.cell(2));
        plainLabel(panel, a.freqLabel, grid.cell());
        grid.newRow();
    }
    // The last row places two bar-and-label pairs in cells 0-1, 2, 3-4 and 5, filling all six
    // columns.
    trackBarWidget(panel, "tbAnimationRocker", grid.cell(2));
    plainLabel(panel, "labelAnimationRocker", grid.cell());
    trackBarWidget(panel, "tbAnimationFreqRocker", grid.cell(2));
    plainLabel(panel, "labelAnimationFreqRocker", grid.cell());
}

}  // namespace quill

/*
 * Builds the widgets of the control column's tab pages. Each public build function takes an empty
 * page, walks a RowCursor down it and places widgets named after controls. The helpers in the
 * unnamed namespace lay out the shapes that recur: a colour group, a locked pair of bars, a
 * picked-point row and a path generator panel. The object names must stay exactly as written,
 * since other code looks widgets up by them, as the swatch dialogs do with the two colour swatches
 * and the window does with panelSVG.
 */
#include "window/TabPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "window/NamedWidgets.h"
#include "window/PageRows.h"

namespace quill {
namespace {

// The pages' own words; the controls' captions come from the panel.
struct Text {
    // Gives Text::tr the context quill::TabPages, the same context the QT_TRANSLATE_NOOP tables
    // below use, so that Text::tr on a table entry finds its translation; a different context on
    // either side would leave those words untranslated.
    Q_DECLARE_TR_FUNCTIONS(quill::TabPages)
};

// Every bar row on the values page gets this room, locked or not, so they are all given the same
// width.
constexpr int kLockRoom = 20;  // free width at the right of a locked pair for its box

// Only the path selector on the paths page passes editable as true.
QComboBox* combo(QWidget* parent, const char* name, QRect where, bool editable = false) {
    auto* c = place<QComboBox>(parent, name, where);
    c->setEditable(editable);
    if (editable) {
        // What the user types is taken as typed: no completion, nothing added to the list.
        c->setCompleter(nullptr);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    // At most 16 entries show in the open list, and a longer list scrolls.
    c->setMaxVisibleItems(16);
    return c;
}

// Three colour bars with their value labels and the swatch beside them.
void colourGroup(RowCursor& rows, const char* const bars[3], const char* const labels[3],
                 const char* swatch) {
    constexpr int kSwatchWidth = 40;
    const int top = rows.y();
    // Each bar row keeps kSwatchWidth + 4 = 44 pixels free at its right, so the 40-pixel swatch
    // fits beside the three rows with a 4-pixel gap.
    for (int i = 0; i < 3; ++i) compactBarRow(rows, bars[i], labels[i], kSwatchWidth + 4);
    // Puts the swatch's right edge at the rows' right edge: kMargin plus the usable width, minus
    // 40.
    const int x = RowCursor::kMargin + rows.width() - kSwatchWidth;
    // The swatch is as tall as the three rows: from the y where the first row started to the
    // cursor's y after the third, less 2.
    auto* s = place<QLabel>(rows.page(), swatch, QRect(x, top, kSwatchWidth, rows.y() - top - 2));
    // Plain text, so a caption set later is never read as rich text.
    s->setTextFormat(Qt::PlainText);
    s->setAlignment(Qt::AlignCenter);
}

// A start and an end bar with the lock box between them.
void lockedPair(RowCursor& rows, const char* const names[5], const QString& startText,
                const QString& endText) {
    // names holds the start bar, the start value label, the lock box, the end bar and the end
    // value label, in that order; the two y values let lockBox place the box across both rows.
    const int first = rows.y();
    barRow(rows, names[0], names[1], startText, kLockRoom);
    const int second = rows.y();
    barRow(rows, names[3], names[4], endText, kLockRoom);
    lockBox(rows, names[2], first, second);
}

// A picked-point row: the radio button, the row's caption and the X and Y fields.
void pointRow(RowCursor& rows, const char* radio, const QString& text, const char* x, const char* y) {
    const QRect line = rows.next(kEditHeight);
    auto* r = place<QRadioButton>(rows.page(), radio, QRect(line.x(), line.y(), 18, line.height()));
    // With auto-exclusion off, checking this radio does not uncheck the other radios that share
    // its parent.
    r->setAutoExclusive(false);
    caption(rows.page(), text, QRect(line.x() + 18, line.y(), 52, line.height()));
    const int fieldWidth = (line.width() - 72) / 2;
    place<QLineEdit>(rows.page(), x, QRect(line.x() + 70, line.y(), fieldWidth, line.height()));
    place<QLineEdit>(rows.page(), y,
                     QRect(line.right() + 1 - fieldWidth, line.y(), fieldWidth, line.height()));
}

void generatorPanel(QWidget* page, const char* name, QRect where, const char* const fields[][2], int count,
                    const char* button, const QStringList& notes = {}) {
    QWidget* panel = panelWidget(page, name, where, true);
    RowCursor rows(panel, kCaptionHeight + 6);
    // fields[i][0] is the edit's object name and fields[i][1] its caption, which is translated
    // here because the tables only mark it.
    for (int i = 0; i < count; ++i) editRow(rows, fields[i][0], Text::tr(fields[i][1]), 56);
    // One caption line per note below the fields; only the Lissajous panel passes any.
    for (const QString& note : notes) caption(panel, note, rows.next(kCaptionHeight));
    rows.skip(2);
    const QRect line = rows.next(kButtonHeight);
    // The make button is 90 wide and sits below a 2-pixel skip.
    place<QPushButton>(panel, button, QRect(line.x(), line.y(), 90, line.height()));
}

}  // namespace

void buildFunctionPage(QWidget* page) {
    // Everything on this page lies inside Panel4, which covers the whole page.
    QWidget* inner = panelWidget(page, "Panel4", page->rect());
    RowCursor rows(inner);
    combo(inner, "comboStyleSelector", rows.next(kComboHeight, 6));
    const QRect lists = rows.next(kComboHeight, 6);
    // The two lists are each 60 wide with a 6-pixel gap: the second starts at x + 66.
    combo(inner, "comboEllipseWidth", QRect(lists.x(), lists.y(), 60, lists.height()));
    combo(inner, "comboEllipseHeight", QRect(lists.x() + 66, lists.y(), 60, lists.height()));
    compactBarRow(rows, "tbLissaDelta", "labelLissaDelta");
    checkRow(rows, "cb31");
    rows.skip(6);
    const QRect rocks = rows.next(kCaptionHeight, 0);
    place<QLabel>(inner, "labelRocksLabel", QRect(rocks.x(), rocks.y(), 100, rocks.height()));
    compactBarRow(rows, "tbRocks", "labelRocks");
    rows.skip(6);
    place<QLabel>(inner, "labelRockerLabel", rows.next(kCaptionHeight, 2));
    struct Rocker {
        const char* caption;
        const char* bar;
        const char* value;
    };
    // One caption row and one bar row for each of the start and end amounts, placed in table order
    // by the loop below.
    static const Rocker rockers[] = {
        {"labelRockerAmountStartLabel", "tbRockerAmountStart", "labelRockerAmountStart"},
        {"labelRockerAmountEndLabel", "tbRockerAmountEnd", "labelRockerAmountEnd"},
    };
    for (const Rocker& r : rockers) {
        place<QLabel>(inner, r.caption, rows.next(kCaptionHeight, 0));
        compactBarRow(rows, r.bar, r.value);
    }
    rows.skip(10);
    place<QPushButton>(inner, "btnLoadPathFromFile", rows.next(kButtonHeight));
}

void buildColorsPage(QWidget* page) {
    RowCursor rows(page);
    // Bars and labels pair up by index: red, green, blue.
    static const char* const startBars[3] = {"tbStartMaxRed", "tbStartMaxGreen", "tbStartMaxBlue"};
    static const char* const startLabels[3] = {"labelStartMaxRed", "labelStartMaxGreen", "labelStartMaxBlue"};
    static const char* const endBars[3] = {"tbEndMaxRed", "tbEndMaxGreen", "tbEndMaxBlue"};
    static const char* const endLabels[3] = {"labelEndMaxRed", "labelEndMaxGreen", "labelEndMaxBlue"};
    // These swatch names must match the ones SwatchDialogs looks up, or a click on a swatch opens
    // no dialog.
    colourGroup(rows, startBars, startLabels, "labelStartColorSwatch");
    rows.skip(8);
    colourGroup(rows, endBars, endLabels, "labelEndColorSwatch");
    rows.skip(8);
    checkRow(rows, "cbWhite");
    checkRow(rows, "cbNewColor");
    rows.skip(6);
    static const char* const multipliers[][2] = {
        {QT_TRANSLATE_NOOP("quill::TabPages", "Theta Color"), "cbThetaColorMultiplier"},
        {QT_TRANSLATE_NOOP("quill::TabPages", "Step Color"), "cbStepColorMultiplier"}};
    for (const auto& pair : multipliers) {
        const QRect line = rows.next(kComboHeight, 4);
        // A caption 80 wide, then the combo 60 wide from 84 in, leaving a 4-pixel gap.
        caption(page, Text::tr(pair[0]), QRect(line.x(), line.y(), 80, line.height()));
        combo(page, pair[1], QRect(line.x() + 84, line.y(), 60, line.height()));
    }
    rows.skip(6);
    barRow(rows, "tbAmountStart", "labelAmountStart", Text::tr("Start Amount"));
    barRow(rows, "tbAmountEnd", "labelAmountEnd", Text::tr("End Amount"));
}

void buildValuesPage(QWidget* page) {
    RowCursor rows(page);
    // Steps and Draw (%) keep the same right room as the locked pairs, though they have no lock
    // box.
    barRow(rows, "tbSteps", "labelSteps", Text::tr("Steps"), kLockRoom);
    barRow(rows, "tbPercentToComplete", "labelPercentToComplete", Text::tr("Draw (%)"), kLockRoom);
    // Each separator gets a strip 4 high taken from the cursor.
    separator(page, rows.next(4));
    static const char* const radius[5] = {"tbStartRadius", "labelStartRadius", "cbRadius", "tbEndRadius",
                                          "labelEndRadius"};
    static const char* const iota[5] = {"tbStartIota", "labelStartIota", "cbIota", "tbEndIota",
                                        "labelEndIota"};
    static const char* const bumps[5] = {"tbStartBumps", "labelStartBumps", "cbBumps", "tbEndBumps",
                                         "labelEndBumps"};
    static const char* const depth[5] = {"tbStartDepth", "labelStartDepth", "cbDepth", "tbEndDepth",
                                         "labelEndDepth"};
    lockedPair(rows, radius, Text::tr("Start radius"), Text::tr("End radius"));
    lockedPair(rows, iota, Text::tr("Start Angle"), Text::tr("End Angle"));
    separator(page, rows.next(4));
    lockedPair(rows, bumps, Text::tr("Start Bumps"), Text::tr("End Bumps"));
    separator(page, rows.next(4));
    lockedPair(rows, depth, Text::tr("Start smooth"), Text::tr("End smooth"));
    separator(page, rows.next(4));
    barRow(rows, "tbGrainStart", "labelGrainStart", Text::tr("Grain"), kLockRoom);
}

void buildPointsPage(QWidget* page) {
    RowCursor rows(page);
    // The three set-mode radios, one row each.
    for (const char* name : {"rbSetRotation", "rbSetPath", "rbSetBezier"}) radioRow(rows, name);
    barRow(rows, "tbBezierMouse", "labelBezierMouse", Text::tr("Bezier smoothing"));
    checkRow(rows, "cbUseBrokenBezier");
    separator(page, rows.next(4));
    pointRow(rows, "rbRotateStart", Text::tr("Rotate A"), "editRotateXStart", "editRotateYStart");
    pointRow(rows, "rbRotateEnd", Text::tr("Rotate B"), "editRotateXEnd", "editRotateYEnd");
    const QRect resetRow = rows.next(kButtonHeight, 0);
    place<QPushButton>(page, "btnResetRotate", QRect(resetRow.x(), resetRow.y(), 84, resetRow.height()));
    // The check box shares the reset button's row: it starts 90 in, 6 past the 84-wide button, and
    // 3 lower.
    place<QCheckBox>(page, "cbMoveRotation", QRect(resetRow.x() + 90, resetRow.y() + 3, 86, kCheckHeight));
    checkRow(rows, "cbWobbleRotation");
    for (const char* name : {"rbStraightRotate", "rbUseBezierRotate", "rbFollowRotate"}) radioRow(rows, name);
    separator(page, rows.next(4));
    const int panelTop = rows.y();
    // Panel8 is as tall as two edit rows and a button row, each with 2 added.
    QWidget* panel8 = panelWidget(
        page, "Panel8", QRect(0, panelTop, page->width(), 2 * (kEditHeight + 2) + kButtonHeight + 2));
    // A cursor of its own, with y counted inside Panel8.
    RowCursor inPanel(panel8, 0);
    pointRow(inPanel, "rbPathStart", Text::tr("Path A"), "eXstart", "eYstart");
    pointRow(inPanel, "rbPathEnd", Text::tr("Path B"), "eXend", "eYend");
    const QRect reset = inPanel.next(kButtonHeight);
    place<QPushButton>(panel8, "btnResetPath", QRect(reset.x(), reset.y(), 84, reset.height()));
    // The outer cursor knows nothing of Panel8's rows, so it is moved past the panel here; without
    // this, the radios below would overlap the panel.
    rows.skip(panel8->height());
    for (const char* name : {"rbStraightPath", "rbUseBezier", "rbFollow"}) radioRow(rows, name);
}

void buildSvgPage(QWidget* page) {
    RowCursor rows(page);
    struct Group {
        const char* title;
        const char* names[4];
    };
    static const Group groups[] = {
        {QT_TRANSLATE_NOOP("quill::TabPages", "Fill Opacity"),
         {"tbSVGfillOpacityStart", "labelSVGfillOpacityStart", "tbSVGfillOpacityEnd",
          "labelSVGfillOpacityEnd"}},
        {QT_TRANSLATE_NOOP("quill::TabPages", "Stroke Opacity"),
         {"tbSVGstrokeOpacityStart", "labelSVGstrokeOpacityStart", "tbSVGstrokeOpacityEnd",
          "labelSVGstrokeOpacityEnd"}},
        {QT_TRANSLATE_NOOP("quill::TabPages", "Stroke Width"),
         {"tbSVGstrokeWidthStart", "labelSVGstrokeWidthStart", "tbSVGstrokeWidthEnd",
          "labelSVGstrokeWidthEnd"}},
    };
    for (const Group& g : groups) {
        // Each group's title is its caption made bold.
        QLabel* title = caption(page, Text::tr(g.title), rows.next(kCaptionHeight));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        // end 0 is the start row and end 1 the end row. names holds the bar and then the value
        // label for each, so 2 * end and 2 * end + 1 pick them out.
        for (int end = 0; end < 2; ++end) {
            const QRect line = rows.next(kSliderHeight);
            caption(page, end ? Text::tr("End") : Text::tr("Start"),
                    QRect(line.x(), line.y(), 32, line.height()));
            // The slider fills the width left after the 32-wide caption plus 2 and the value label
            // plus 2.
            place<QSlider>(page, g.names[2 * end],
                           QRect(line.x() + 34, line.y(), line.width() - 34 - kValueWidth - 2, line.height()))
                ->setOrientation(Qt::Horizontal);
            auto* value =
                place<QLabel>(page, g.names[2 * end + 1],
                              QRect(line.right() + 1 - kValueWidth, line.y(), kValueWidth, line.height()));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        rows.skip(6);
    }
    // Four check boxes follow the three groups.
    for (const char* name : {"cbCloseSVG", "cbSVGfillPolygons", "cbSVGdrawStrokes", "cbSVGbezier"})
        checkRow(rows, name);
}

void buildPathsPage(QWidget* page) {
    RowCursor rows(page);
    // The only editable combo: no completer and no insertion, so typed text stays as typed.
    combo(page, "comboPathSelecter", rows.next(kComboHeight, 4), true);
    checkRow(rows, "cbShowPathDots");
    rows.skip(4);
    // Everything from the cursor down to the bottom of the page.
    const QRect area(0, rows.y(), page->width(), page->height() - rows.y());
    static const char* const hypotrochoid[][2] = {
        {"editPathHypotrochoidA", QT_TRANSLATE_NOOP("quill::TabPages", "a")},
        {"editPathHypotrochoidB", QT_TRANSLATE_NOOP("quill::TabPages", "b")},
        {"editPathHypotrochoidH", QT_TRANSLATE_NOOP("quill::TabPages", "h")}};
    static const char* const circle[][2] = {
        {"editPathCircleRadius", QT_TRANSLATE_NOOP("quill::TabPages", "Radius")},
        {"editPathCircleBumps", QT_TRANSLATE_NOOP("quill::TabPages", "Bumps")},
        {"editPathCircleAmplitude", QT_TRANSLATE_NOOP("quill::TabPages", "Amplitude")}};
    static const char* const lissajous[][2] = {
        {"editPathLissajousRadius1", QT_TRANSLATE_NOOP("quill::TabPages", "r1")},
        {"editPathLissajousOmega1", QT_TRANSLATE_NOOP("quill::TabPages", "omega1")},
        {"editPathLissajousDelta1", QT_TRANSLATE_NOOP("quill::TabPages", "delta1")},
        {"editPathLissajousRadius2", QT_TRANSLATE_NOOP("quill::TabPages", "r2")},
        {"editPathLissajousOmega2", QT_TRANSLATE_NOOP("quill::TabPages", "omega2")},
        {"editPathLissajousDelta2", QT_TRANSLATE_NOOP("quill::TabPages", "delta2")}};
    static const char* const epitrochoid[][2] = {
        {"editPathEpitrochoidA", QT_TRANSLATE_NOOP("quill::TabPages", "a")},
        {"editPathEpitrochoidB", QT_TRANSLATE_NOOP("quill::TabPages", "b")},
        {"editPathEpitrochoidH", QT_TRANSLATE_NOOP("quill::TabPages", "h")}};
    // All four generator panels get the same area, so they lie on top of one another.
    generatorPanel(page, "panelPathHypotrochoid", area, hypotrochoid, 3, "btnPathMakeHypotrochoid");
    generatorPanel(page, "panelPathCircle", area, circle, 3, "btnPathMakeCircle");
    // Lissajous has six fields and adds its two formulas as notes under them.
    generatorPanel(
        page, "panelPathLissajous", area, lissajous, 6, "btnPathMakeLissajous",
        {Text::tr("x(t) = r1 * sin(omega1*t + delta1)"), Text::tr("y(t) = r2 * sin(omega2*t + delta2)")});
    generatorPanel(page, "panelPathEpitrochoid", area, epitrochoid, 3, "btnMakePathEpitrochoid");
}

}  // namespace quill

/*
 * Maps control object names to tooltip texts and hands them out translated. kTips pairs each name
 * with source text marked by QT_TRANSLATE_NOOP under the context "quill::ControlTooltips". Text
 * supplies a tr() with that same context, so the lookup at run time finds the translations
 * extracted from this table. tooltipFor returns one control's text, which ControlAids also cuts
 * into undo step names and appends below a field's error reason; applyTooltips writes the texts
 * onto every matching widget under a root. Both walk the table in order, so if a name were listed
 * twice, tooltipFor would return its first entry while applyTooltips would leave its last.
 */
#include "window/ControlTooltips.h"

#include <QCoreApplication>
#include <QWidget>
#include <iterator>

namespace quill {
namespace {

// Offered for translation under one context.
struct Text {
    // Q_DECLARE_TR_FUNCTIONS gives this empty struct static tr() functions whose context is
    // "quill::ControlTooltips", matching the context in every QT_TRANSLATE_NOOP of kTips. If the
    // two ever differed, tr() would find no translation and return the source text unchanged. The
    // free functions below belong to no class with its own tr(), so this struct supplies one.
    Q_DECLARE_TR_FUNCTIONS(quill::ControlTooltips)
};

// One table row. Both pointers refer to string literals, so a row owns nothing and the whole table
// can be constexpr, built at compile time and never freed.
struct Tip {
    // The object name the control's widget carries, compared exactly and case-sensitively. A
    // spelling that differs from the widget's name means the tip is never found by tooltipFor nor
    // applied by applyTooltips.
    const char* name;
    // The untranslated source text. It is also the key tr() looks up in the installed catalog, so
    // changing the wording loses any existing translation until the catalog is regenerated.
    const char* text;
};

// The unlabelled controls come first.
constexpr Tip kTips[] = {
    // Function tab: the two ellipse lists and the slider beside them carry no caption.
    {"comboEllipseWidth",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Ellipse width frequency (0 to 8). Ellipses: how often the width swells over the run. "
         "Lissajous: the horizontal frequency of the figure. Test and vondu1383: the number of lobes.")},
    {"comboEllipseHeight",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Ellipse height frequency (0 to 8). Ellipses: how often the height swells over the run. "
         "Lissajous: the vertical frequency of the figure. Test and vondu1383: how far the centre swings.")},
    {"tbLissaDelta",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Lissajous delta (1 to 8, 0 to 20 outside Lissajous): the figure's phase is pi divided by this. "
         "Test and vondu1383 use it to shrink the lobes.")},
    {"labelLissaDelta", QT_TRANSLATE_NOOP("quill::ControlTooltips", "The Lissajous delta.")},
    // Values tab: the lock boxes between each start and end bar.
    {"cbRadius",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Lock start and end radius: while ticked, moving one bar moves the other to the same value.")},
    {"cbIota",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Lock start and end angle: while ticked, moving one bar moves the other to the same value.")},
    {"cbBumps",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Lock start and end bumps: while ticked, moving one bar moves the other to the same value.")},
    {"cbDepth",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Lock start and end smoothness: while ticked, moving one bar moves the other to the same value.")},
    // Colors tab: the six colour bars and the swatches.
    {"tbStartMaxRed",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Start colour, red (0 to 255): the red the first outlines darken towards.")},
    {"tbStartMaxGreen",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Start colour, green (0 to 255): the green the first outlines darken towards.")},
    {"tbStartMaxBlue",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Start colour, blue (0 to 255): the blue the first outlines darken towards.")},
    {"tbEndMaxRed",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "End colour, red (0 to 255): the red the last outlines darken towards.")},
    {"tbEndMaxGreen",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "End colour, green (0 to 255): the green the last outlines darken towards.")},
    {"tbEndMaxBlue",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "End colour, blue (0 to 255): the blue the last outlines darken towards.")},
    {"labelStartColorSwatch",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "The start colour. Click to pick it from a colour dialog.")},
    {"labelEndColorSwatch",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "The end colour. Click to pick it from a colour dialog.")},
    // Points tab: the radio buttons before the endpoint fields.
    {"rbRotateStart",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Rotate A: the next right click on the picture sets this point (with \"Set rotation endpoints\").")},
    {"rbRotateEnd",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Rotate B: the next right click on the picture sets this point (with \"Set rotation endpoints\").")},
    {"rbPathStart",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Path A: the next right click on the picture sets this point (with \"Set path endpoints\").")},
    {"rbPathEnd",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Path B: the next right click on the picture sets this point (with \"Set path endpoints\").")},

    // Function tab.
    {"comboStyleSelector",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "The drawing style: the shape swept along the path. Each style keeps its own settings.")},
    {"cb31", QT_TRANSLATE_NOOP(
                 "quill::ControlTooltips",
                 "Use 031 style thing: with Wobble, the pivot slides along a diagonal instead of a circle.")},
    {"tbRocks",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Rocks (0 to 50): how many times the outline rocks back and forth over the run.")},
    {"tbRockerAmountStart",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Rock amount at the start (-4 to 4 radians): how far the outline rocks.")},
    {"tbRockerAmountEnd",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Rock amount at the end (-4 to 4 radians): how far the outline rocks.")},
    {"btnLoadPathFromFile",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Load a path (.curve file) to sweep the shape along.")},
    // Colors tab.
    {"cbWhite", QT_TRANSLATE_NOOP("quill::ControlTooltips", "The picture always starts white.")},
    {"cbNewColor",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Alternate colouring: each channel is weighted along the run and around the outline, "
                       "which gives rainbow shades.")},
    {"cbThetaColorMultiplier", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                                 "Theta colour (0 to 20): with alternate colouring, how many "
                                                 "colour cycles run around each outline.")},
    {"cbStepColorMultiplier",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Step colour (0 to 20): with alternate colouring, how many colour cycles run over the steps.")},
    {"tbAmountStart",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Ink amount at the start (0.01 to 10): how much each touch darkens a pixel. "
                       "Higher gives bolder lines.")},
    {"tbAmountEnd",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Ink amount at the end (0.01 to 10): how much each touch darkens a pixel.")},
    // Values tab.
    {"tbSteps",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Steps (1 to 200): the run draws 3 x steps - 2 outlines. More steps, denser work.")},
    {"tbPercentToComplete",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Draw (%) (1 to 150): stop the run after this share of its steps.")},
    {"tbStartRadius", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                        "Start radius (0.01 to 2): the size of the first outline, in picture "
                                        "units (the picture is 4 high).")},
    {"tbEndRadius",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "End radius (0.01 to 2): the size of the last outline.")},
    {"tbStartIota",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Start angle (-540 to 540 degrees): how far the first outline is turned.")},
    {"tbEndIota", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                    "End angle (-540 to 540 degrees): how far the last outline is turned.")},
    {"tbStartBumps",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Start bumps (0 to 180): how many waves run around the first outline.")},
    {"tbEndBumps", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                     "End bumps (0 to 180): how many waves run around the last outline.")},
    {"tbStartDepth", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                       "Start smoothness (2 to 30): higher makes the bumps shallower.")},
    {"tbEndDepth", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                     "End smoothness (2 to 30): higher makes the bumps shallower.")},
    {"tbGrainStart", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                       "Grain (2 to 200): the points of each outline (about 3 x grain). High "
                                       "grain draws fine, solid lines.")},
    // Points tab.
    {"rbSetRotation",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Right clicks on the picture set the rotation endpoints A and B, in turn.")},
    {"rbSetPath", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                    "Right clicks on the picture set the path endpoints A and B, in turn.")},
    {"rbSetBezier",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Drag with the right button on the picture to draw a new path freehand.")},
    {"tbBezierMouse",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Bezier smoothing (1 to 100 pixels): a freehand point is kept only this far from the last one.")},
    {"cbUseBrokenBezier",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Variable speed: the shape moves along the path at the speed the path was drawn.")},
    {"editRotateXStart",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Rotate A, x (the picture runs from -2 to 2).")},
    {"editRotateYStart",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Rotate A, y (the picture runs from -2 to 2).")},
    {"editRotateXEnd",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Rotate B, x (the picture runs from -2 to 2).")},
    {"editRotateYEnd",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Rotate B, y (the picture runs from -2 to 2).")},
    {"btnResetRotate",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Put the rotation endpoints back to (-2, 0) and (2, 0).")},
    {"cbMoveRotation",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Use both: the rotation centre moves from A to B; unticked it stays at A.")},
    {"cbWobbleRotation",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Wobble: the pivot circles round the rotation centre by half the radius.")},
    {"rbStraightRotate", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                           "Each outline turns about the rotation centre between A and B.")},
    {"rbUseBezierRotate",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Each outline turns about its point on the path.")},
    {"rbFollowRotate",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Each outline turns about the mouse pointer.")},
    {"eXstart", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Path A, x (the picture runs from -2 to 2).")},
    {"eYstart", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Path A, y (the picture runs from -2 to 2).")},
    {"eXend", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Path B, x (the picture runs from -2 to 2).")},
    {"eYend", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Path B, y (the picture runs from -2 to 2).")},
    {"btnResetPath",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Put the path endpoints back to (-2, 0) and (2, 0).")},
    {"rbStraightPath", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                         "The shape travels on a straight line from path A to path B.")},
    {"rbUseBezier", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                      "The shape travels along the path (drawn, generated or loaded).")},
    {"rbFollow",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "The shape follows the mouse pointer while the run draws.")},
    // SVG tab.
    {"tbSVGfillOpacityStart",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "SVG fill opacity of the first outlines (0 to 100 %).")},
    {"tbSVGfillOpacityEnd",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "SVG fill opacity of the last outlines (0 to 100 %).")},
    {"tbSVGstrokeOpacityStart",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "SVG stroke opacity of the first outlines (0 to 100 %).")},
    {"tbSVGstrokeOpacityEnd",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "SVG stroke opacity of the last outlines (0 to 100 %).")},
    {"tbSVGstrokeWidthStart",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "SVG stroke width of the first outlines (0 to 5).")},
    {"tbSVGstrokeWidthEnd",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "SVG stroke width of the last outlines (0 to 5).")},
    {"cbCloseSVG", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Close each band of the saved SVG drawing.")},
    {"cbSVGfillPolygons",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Fill the patches of the saved SVG drawing.")},
    {"cbSVGdrawStrokes", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                           "Draw the outlines of the patches in the saved SVG drawing.")},
    {"cbSVGbezier", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                      "Use curved (Bezier) patch edges in the saved SVG drawing.")},
    // Path tab.
    {"comboPathSelecter",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "The path family to generate: Hypotrochoid, Circle, Lissajous or Epitrochoid.")},
    {"cbShowPathDots",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Show the points of a generated path as blue dots while it is made.")},
    {"editPathHypotrochoidA",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "a: radius of the fixed circle (picture units).")},
    {"editPathHypotrochoidB",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "b: radius of the rolling circle; not 0.")},
    {"editPathHypotrochoidH",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "h: distance of the pen from the rolling circle's centre.")},
    {"btnPathMakeHypotrochoid",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Make the hypotrochoid path; tick \"Use Bezier curve for path\" to draw along it.")},
    {"editPathCircleRadius",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Radius of the circle (picture units).")},
    {"editPathCircleBumps",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Bumps: how many waves run round the circle.")},
    {"editPathCircleAmplitude",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Amplitude: how deep the waves are (picture units).")},
    {"btnPathMakeCircle",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Make the circle path; tick \"Use Bezier curve for path\" to draw along it.")},
    {"editPathLissajousRadius1",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "r1: the horizontal size (picture units).")},
    {"editPathLissajousOmega1",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "omega1: the horizontal frequency.")},
    {"editPathLissajousDelta1",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "delta1: the horizontal phase (radians).")},
    {"editPathLissajousRadius2",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "r2: the vertical size (picture units).")},
    {"editPathLissajousOmega2",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "omega2: the vertical frequency.")},
    {"editPathLissajousDelta2",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "delta2: the vertical phase (radians).")},
    {"btnPathMakeLissajous",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Make the Lissajous path; tick \"Use Bezier curve for path\" to draw along it.")},
    {"editPathEpitrochoidA",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "a: radius of the fixed circle (picture units).")},
    {"editPathEpitrochoidB",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "b: radius of the rolling circle; not 0.")},
    {"editPathEpitrochoidH",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "h: distance of the pen from the rolling circle's centre.")},
    {"btnMakePathEpitrochoid",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Make the epitrochoid path; tick \"Use Bezier curve for path\" to draw along it.")},
    // Action panel.
    {"btnByParameters", QT_TRANSLATE_NOOP("quill::ControlTooltips",
                                          "Draw the picture with these settings (or stop the run). A left "
                                          "click on the picture does the same.")},
    {"btnClear", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Make the picture white again.")},
    {"buttonSaveImage",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Save the SVG drawing, the path and a snapshot of the settings beside the program.")},
    {"cbDrawEachStep",
     QT_TRANSLATE_NOOP("quill::ControlTooltips", "Show the picture after every step (slower).")},
    {"cbTransparent", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Save with transparency.")},
    {"tbOpacity", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Opacity (0 to 100).")},
    // The size, scale and limit controls.
    {"cbImageWidth",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Picture width in pixels (400 to 3000). A new size starts a fresh white picture.")},
    {"cbImageHeight",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "Picture height in pixels (400 to 3000). A new size starts a fresh white picture.")},
    {"tbStartScale",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Start scale (0.01 to 4): half the height of the visible plane at the start. Larger zooms out.")},
    {"tbEndScale",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "End scale (0.01 to 4): half the height of the visible plane at the end.")},
    {"cbScale", QT_TRANSLATE_NOOP("quill::ControlTooltips", "Lock start and end scale together.")},
    {"tbLimitStart",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "Start limit (1 to 10): how many times each point is pressed in; higher gives darker points.")},
    {"tbLimitEnd",
     QT_TRANSLATE_NOOP(
         "quill::ControlTooltips",
         "End limit (1 to 10): how many times each point is pressed in at the end of the run.")},
    {"tbGrainEnd",
     QT_TRANSLATE_NOOP("quill::ControlTooltips",
                       "End grain (2 to 200): the points of the last outlines. Grain sets it too.")},
};

}  // namespace

// Linear scan over kTips for an exact name. Worked case: "tbSteps" matches its row and returns
// tr("Steps (1 to 200): ..."), the translation when a catalog has one or else the text as written;
// the undo step naming in ControlAids then cuts that at "(" to "Steps". A name with no row, such
// as "TabControl1", falls through to the empty result.
QString tooltipFor(const QString& name) {
    // Translation happens on each call, so the result follows whatever translator is installed at
    // that moment.
    for (const Tip& t : kTips)
        if (name == QLatin1String(t.name)) return Text::tr(t.text);
    // Empty for an unknown name. Callers treat that as no tooltip: step naming falls back to the
    // caption, and a marked field's tooltip holds only the reason and a newline.
    return {};
}

// Sets every listed tooltip on the widgets that exist under root at the time of the call. Widgets
// made later, or a language switched later, need another call. Controls not in the table keep
// whatever tooltip they had.
void applyTooltips(QWidget& root) {
    // Entries are applied in table order, so a name listed twice would end with its later text.
    for (const Tip& t : kTips) {
        // findChildren searches all descendants by default but not root itself. It returns every
        // widget with this object name, so identically named widgets in different sub-panels all
        // receive the tip; an empty list is simply skipped.
        const auto found = root.findChildren<QWidget*>(QString::fromLatin1(t.name));
        for (QWidget* w : found) {
            // tr() runs once per widget, so each one gets the text as translated at this moment.
            w->setToolTip(Text::tr(t.text));
        }
    }
}

}  // namespace quill

#include "window/ControlTooltips.h"

#include <QWidget>
#include <iterator>

namespace quill {
namespace {

struct Tip {
    const char* name;
    const char* text;
};

// The unlabelled controls come first.
constexpr Tip kTips[] = {
    // Function tab: the two ellipse lists and the slider beside them carry no caption.
    {"comboEllipseWidth",
     "Ellipse width frequency (0 to 8). Ellipses: how often the width swells over the run. "
     "Lissajous: the horizontal frequency of the figure. Test and vondu1383: the number of lobes."},
    {"comboEllipseHeight",
     "Ellipse height frequency (0 to 8). Ellipses: how often the height swells over the run. "
     "Lissajous: the vertical frequency of the figure. Test and vondu1383: how far the centre swings."},
    {"tbLissaDelta",
     "Lissajous delta (1 to 8, 0 to 20 outside Lissajous): the figure's phase is pi divided by this. "
     "Test and vondu1383 use it to shrink the lobes."},
    {"labelLissaDelta", "The Lissajous delta."},
    // Values tab: the lock boxes between each start and end bar.
    {"cbRadius",
     "Lock start and end radius: while ticked, moving one bar moves the other to the same value."},
    {"cbIota", "Lock start and end angle: while ticked, moving one bar moves the other to the same value."},
    {"cbBumps", "Lock start and end bumps: while ticked, moving one bar moves the other to the same value."},
    {"cbDepth",
     "Lock start and end smoothness: while ticked, moving one bar moves the other to the same value."},
    // Colors tab: the six colour bars and the swatches.
    {"tbStartMaxRed", "Start colour, red (0 to 255): the red the first outlines darken towards."},
    {"tbStartMaxGreen", "Start colour, green (0 to 255): the green the first outlines darken towards."},
    {"tbStartMaxBlue", "Start colour, blue (0 to 255): the blue the first outlines darken towards."},
    {"tbEndMaxRed", "End colour, red (0 to 255): the red the last outlines darken towards."},
    {"tbEndMaxGreen", "End colour, green (0 to 255): the green the last outlines darken towards."},
    {"tbEndMaxBlue", "End colour, blue (0 to 255): the blue the last outlines darken towards."},
    {"labelStartColorSwatch", "The start colour. Click to pick it from a colour dialog."},
    {"labelEndColorSwatch", "The end colour. Click to pick it from a colour dialog."},
    // Points tab: the radio buttons before the endpoint fields.
    {"rbRotateStart",
     "Rotate A: the next right click on the picture sets this point (with \"Set rotation endpoints\")."},
    {"rbRotateEnd",
     "Rotate B: the next right click on the picture sets this point (with \"Set rotation endpoints\")."},
    {"rbPathStart",
     "Path A: the next right click on the picture sets this point (with \"Set path endpoints\")."},
    {"rbPathEnd",
     "Path B: the next right click on the picture sets this point (with \"Set path endpoints\")."},

    // Function tab.
    {"comboStyleSelector",
     "The drawing style: the shape swept along the path. Each style keeps its own settings."},
    {"cb31", "Use 031 style thing: with Wobble, the pivot slides along a diagonal instead of a circle."},
    {"tbRocks", "Rocks (0 to 50): how many times the outline rocks back and forth over the run."},
    {"tbRockerAmountStart", "Rock amount at the start (-4 to 4 radians): how far the outline rocks."},
    {"tbRockerAmountEnd", "Rock amount at the end (-4 to 4 radians): how far the outline rocks."},
    {"btnLoadPathFromFile", "Load a path (.curve file) to sweep the shape along."},
    // Colors tab.
    {"cbWhite", "The picture always starts white."},
    {"cbNewColor",
     "Alternate colouring: each channel is weighted along the run and around the outline, "
     "which gives rainbow shades."},
    {"cbThetaColorMultiplier",
     "Theta colour (0 to 20): with alternate colouring, how many colour cycles run around each outline."},
    {"cbStepColorMultiplier",
     "Step colour (0 to 20): with alternate colouring, how many colour cycles run over the steps."},
    {"tbAmountStart",
     "Ink amount at the start (0.01 to 10): how much each touch darkens a pixel. "
     "Higher gives bolder lines."},
    {"tbAmountEnd", "Ink amount at the end (0.01 to 10): how much each touch darkens a pixel."},
    // Values tab.
    {"tbSteps", "Steps (1 to 200): the run draws 3 x steps - 2 outlines. More steps, denser work."},
    {"tbPercentToComplete", "Draw (%) (1 to 150): stop the run after this share of its steps."},
    {"tbStartRadius",
     "Start radius (0.01 to 2): the size of the first outline, in picture units (the picture is 4 high)."},
    {"tbEndRadius", "End radius (0.01 to 2): the size of the last outline."},
    {"tbStartIota", "Start angle (-540 to 540 degrees): how far the first outline is turned."},
    {"tbEndIota", "End angle (-540 to 540 degrees): how far the last outline is turned."},
    {"tbStartBumps", "Start bumps (0 to 180): how many waves run around the first outline."},
    {"tbEndBumps", "End bumps (0 to 180): how many waves run around the last outline."},
    {"tbStartDepth", "Start smoothness (2 to 30): higher makes the bumps shallower."},
    {"tbEndDepth", "End smoothness (2 to 30): higher makes the bumps shallower."},
    {"tbGrainStart",
     "Grain (2 to 200): the points of each outline (about 3 x grain). High grain draws fine, solid lines."},
    // Points tab.
    {"rbSetRotation", "Right clicks on the picture set the rotation endpoints A and B, in turn."},
    {"rbSetPath", "Right clicks on the picture set the path endpoints A and B, in turn."},
    {"rbSetBezier", "Drag with the right button on the picture to draw a new path freehand."},
    {"tbBezierMouse",
     "Bezier smoothing (1 to 100 pixels): a freehand point is kept only this far from the last one."},
    {"cbUseBrokenBezier", "Variable speed: the shape moves along the path at the speed the path was drawn."},
    {"editRotateXStart", "Rotate A, x (the picture runs from -2 to 2)."},
    {"editRotateYStart", "Rotate A, y (the picture runs from -2 to 2)."},
    {"editRotateXEnd", "Rotate B, x (the picture runs from -2 to 2)."},
    {"editRotateYEnd", "Rotate B, y (the picture runs from -2 to 2)."},
    {"btnResetRotate", "Put the rotation endpoints back to (-2, 0) and (2, 0)."},
    {"cbMoveRotation", "Use both: the rotation centre moves from A to B; unticked it stays at A."},
    {"cbWobbleRotation", "Wobble: the pivot circles round the rotation centre by half the radius."},
    {"rbStraightRotate", "Each outline turns about the rotation centre between A and B."},
    {"rbUseBezierRotate", "Each outline turns about its point on the path."},
    {"rbFollowRotate", "Each outline turns about the mouse pointer."},
    {"eXstart", "Path A, x (the picture runs from -2 to 2)."},
    {"eYstart", "Path A, y (the picture runs from -2 to 2)."},
    {"eXend", "Path B, x (the picture runs from -2 to 2)."},
    {"eYend", "Path B, y (the picture runs from -2 to 2)."},
    {"btnResetPath", "Put the path endpoints back to (-2, 0) and (2, 0)."},
    {"rbStraightPath", "The shape travels on a straight line from path A to path B."},
    {"rbUseBezier", "The shape travels along the path (drawn, generated or loaded)."},
    {"rbFollow", "The shape follows the mouse pointer while the run draws."},
    // SVG tab.
    {"tbSVGfillOpacityStart", "SVG fill opacity of the first outlines (0 to 100 %)."},
    {"tbSVGfillOpacityEnd", "SVG fill opacity of the last outlines (0 to 100 %)."},
    {"tbSVGstrokeOpacityStart", "SVG stroke opacity of the first outlines (0 to 100 %)."},
    {"tbSVGstrokeOpacityEnd", "SVG stroke opacity of the last outlines (0 to 100 %)."},
    {"tbSVGstrokeWidthStart", "SVG stroke width of the first outlines (0 to 5)."},
    {"tbSVGstrokeWidthEnd", "SVG stroke width of the last outlines (0 to 5)."},
    {"cbCloseSVG", "Close each band of the saved SVG drawing."},
    {"cbSVGfillPolygons", "Fill the patches of the saved SVG drawing."},
    {"cbSVGdrawStrokes", "Draw the outlines of the patches in the saved SVG drawing."},
    {"cbSVGbezier", "Use curved (Bezier) patch edges in the saved SVG drawing."},
    // Path tab.
    {"comboPathSelecter", "The path family to generate: Hypotrochoid, Circle, Lissajous or Epitrochoid."},
    {"cbShowPathDots", "Show the points of a generated path as blue dots while it is made."},
    {"editPathHypotrochoidA", "a: radius of the fixed circle (picture units)."},
    {"editPathHypotrochoidB", "b: radius of the rolling circle; not 0."},
    {"editPathHypotrochoidH", "h: distance of the pen from the rolling circle's centre."},
    {"btnPathMakeHypotrochoid",
     "Make the hypotrochoid path; tick \"Use Bezier curve for path\" to draw along it."},
    {"editPathCircleRadius", "Radius of the circle (picture units)."},
    {"editPathCircleBumps", "Bumps: how many waves run round the circle."},
    {"editPathCircleAmplitude", "Amplitude: how deep the waves are (picture units)."},
    {"btnPathMakeCircle", "Make the circle path; tick \"Use Bezier curve for path\" to draw along it."},
    {"editPathLissajousRadius1", "r1: the horizontal size (picture units)."},
    {"editPathLissajousOmega1", "omega1: the horizontal frequency."},
    {"editPathLissajousDelta1", "delta1: the horizontal phase (radians)."},
    {"editPathLissajousRadius2", "r2: the vertical size (picture units)."},
    {"editPathLissajousOmega2", "omega2: the vertical frequency."},
    {"editPathLissajousDelta2", "delta2: the vertical phase (radians)."},
    {"btnPathMakeLissajous", "Make the Lissajous path; tick \"Use Bezier curve for path\" to draw along it."},
    {"editPathEpitrochoidA", "a: radius of the fixed circle (picture units)."},
    {"editPathEpitrochoidB", "b: radius of the rolling circle; not 0."},
    {"editPathEpitrochoidH", "h: distance of the pen from the rolling circle's centre."},
    {"btnMakePathEpitrochoid",
     "Make the epitrochoid path; tick \"Use Bezier curve for path\" to draw along it."},
    // Action panel.
    {"btnByParameters",
     "Draw the picture with these settings (or stop the run). A left click on the picture does the same."},
    {"btnClear", "Make the picture white again."},
    {"buttonSaveImage", "Save the SVG drawing, the path and a snapshot of the settings beside the program."},
    {"cbDrawEachStep", "Show the picture after every step (slower)."},
    {"cbTransparent", "Save with transparency."},
    {"tbOpacity", "Opacity (0 to 100)."},
    // The size, scale and limit controls.
    {"cbImageWidth", "Picture width in pixels (400 to 3000). A new size starts a fresh white picture."},
    {"cbImageHeight", "Picture height in pixels (400 to 3000). A new size starts a fresh white picture."},
    {"tbStartScale",
     "Start scale (0.01 to 4): half the height of the visible plane at the start. Larger zooms out."},
    {"tbEndScale", "End scale (0.01 to 4): half the height of the visible plane at the end."},
    {"cbScale", "Lock start and end scale together."},
    {"tbLimitStart",
     "Start limit (1 to 10): how many times each point is pressed in; higher gives darker points."},
    {"tbLimitEnd", "End limit (1 to 10): how many times each point is pressed in at the end of the run."},
    {"tbGrainEnd", "End grain (2 to 200): the points of the last outlines. Grain sets it too."},
};

}  // namespace

QString tooltipFor(const QString& name) {
    for (const Tip& t : kTips)
        if (name == QLatin1String(t.name)) return QString::fromUtf8(t.text);
    return {};
}

void applyTooltips(QWidget& root) {
    for (const Tip& t : kTips) {
        const auto found = root.findChildren<QWidget*>(QString::fromLatin1(t.name));
        for (QWidget* w : found) {
            w->setToolTip(QString::fromUtf8(t.text));
        }
    }
}

}  // namespace quill

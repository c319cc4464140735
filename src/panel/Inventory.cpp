// Every control of the window at the value it has when the window is created. The window
// binds its widgets to these by name, so the names (panel/ControlNames.h) are the window's own.
#include <string>
#include <vector>

#include "panel/ControlPanel.h"
#include "panel/ValueText.h"

namespace quill {
namespace {

// "from", "from + step", ... "to" as list entries.
std::vector<std::string> numberItems(int from, int to, int step = 1) {
    // Gives the inclusive steps from `from` up to `to`, e.g. numberItems(0, 8) gives the nine
    // entries "0" to "8" and numberItems(400, 1900, 100) gives sixteen; when from is above to the
    // list is empty. Every call in this file passes a positive step.
    std::vector<std::string> items;
    for (int v = from; v <= to; v += step) items.push_back(integerText(v));
    return items;
}

// A track bar's name, its min and max, the position it starts at and its caption; an empty caption
// is passed where the bar has none.
struct BarSpec {
    TrackBarName name;
    int min, max, position;
    const char* caption;
};

struct LabelSpec {
    LabelName name;
    const char* caption;
};

// Used by addGeneratorPanel, whose fields all start empty, so only the name and caption are
// needed.
struct EditSpec {
    EditName name;
    const char* caption;
};

// Each add helper creates the control through ControlPanel::add under the name's text and sets
// what the constructor does not take. It returns the control so the caller can go on setting it,
// as addColorsTab does with label colours. Bars default to visible and enabled.
TrackBar& addBar(ControlPanel& p, const BarSpec& s, bool visible = true, bool enabled = true) {
    TrackBar& t = p.add<TrackBar>(s.name.c_str(), s.min, s.max, s.position);
    t.setCaption(s.caption);
    t.setVisible(visible);
    t.setEnabled(enabled);
    return t;
}

Label& addLabel(ControlPanel& p, const LabelSpec& s, bool visible = true) {
    Label& l = p.add<Label>(s.name.c_str(), ControlKind::Label, s.caption);
    l.setVisible(visible);
    return l;
}

// A panel is a Label of kind ControlKind::Panel, so panels and labels share one control type; only
// generator panels pass a title as caption.
Label& addPanel(ControlPanel& p, PanelName name, bool visible, const char* caption = "") {
    Label& l = p.add<Label>(name.c_str(), ControlKind::Panel, caption);
    l.setVisible(visible);
    return l;
}

CheckBox& addCheck(ControlPanel& p, CheckBoxName name, const char* caption, bool checked,
                   bool visible = true) {
    CheckBox& c = p.add<CheckBox>(name.c_str(), caption, checked);
    c.setVisible(visible);
    return c;
}

Button& addButton(ControlPanel& p, ButtonName name, const char* caption, bool visible = true) {
    Button& b = p.add<Button>(name.c_str(), caption);
    b.setVisible(visible);
    return b;
}

// The text is the field's starting content; the caption is a separate, optional label for it.
EditField& addEdit(ControlPanel& p, EditName name, const char* text, const char* caption = "") {
    EditField& e = p.add<EditField>(name.c_str(), text);
    e.setCaption(caption);
    return e;
}

// items is taken by value and moved into the control; index and text are passed through as they
// are.
ListControl& addList(ControlPanel& p, ListName name, std::vector<std::string> items, int index,
                     const char* text, const char* caption = "") {
    ListControl& l = p.add<ListControl>(name.c_str(), std::move(items), index, text);
    l.setCaption(caption);
    return l;
}

// The six tab names start at index 0, and panelFunction is the only tab panel created visible,
// which matches that first tab; Panel4 is visible as well.
void addTabs(ControlPanel& p) {
    addList(p, TabControl1, {"Function", "Colors", "Values", "Points", "SVG", "Path"}, 0, "");
    addPanel(p, panelFunction, true);
    addPanel(p, Panel4, true);
    for (PanelName name : {panelColors, panelStartEnd, panelPoints, panelSVG, panelPaths})
        addPanel(p, name, false);
}

void addFunctionTab(ControlPanel& p) {
    // These lists pass -1 as the index and give their starting text separately; the ellipse size
    // lists hold "0" to "8" with the text "2".
    addList(p, comboStyleSelector,
            {"Sine Wobble", "Tan Thing", "Line", "Circles", "Ellipses", "Lissajous", "Test", "vondu1383"}, -1,
            "comboStyleSelector");
    addList(p, comboEllipseWidth, numberItems(0, 8), -1, "2");
    addList(p, comboEllipseHeight, numberItems(0, 8), -1, "2");
    // The Lissajous delta and rock controls start hidden; in this tab only the three lists, cb31
    // and the load button are added visible.
    addBar(p, {tbLissaDelta, 1, 8, 2, ""}, false);
    addLabel(p, {labelLissaDelta, "2"}, false);
    addCheck(p, cb31, "Use 031 style thing?", false);
    addBar(p, {tbRocks, 0, 50, 0, ""}, false);
    addLabel(p, {labelRocks, "2"}, false);
    addLabel(p, {labelRocksLabel, "Rocks"}, false);
    addLabel(p, {labelRockerLabel, "Rock Amount"}, false);
    // Both rocker bars span -400 to 400 and start at 100.
    addBar(p, {tbRockerAmountStart, -400, 400, 100, ""}, false);
    addLabel(p, {labelRockerAmountStart, "2"}, false);
    addLabel(p, {labelRockerAmountStartLabel, "Start"}, false);
    addBar(p, {tbRockerAmountEnd, -400, 400, 100, ""}, false);
    addLabel(p, {labelRockerAmountEnd, "2"}, false);
    addLabel(p, {labelRockerAmountEndLabel, "End"}, false);
    addButton(p, btnLoadPathFromFile, "Load path from file");
}

void addColorsTab(ControlPanel& p) {
    // Each channel is a bar over 0 to 255 followed by its label; the start colour begins at 116,
    // 112, 192 and the end colour at 255, 251, 201.
    addBar(p, {tbStartMaxRed, 0, 255, 116, ""});
    Label& red = addLabel(p, {labelStartMaxRed, ""});
    // Only the start labels are tinted, each with its channel's colour, and red alone also gets
    // white text.
    red.setBackground({255, 0, 0});
    red.setTextColor({255, 255, 255});
    addBar(p, {tbStartMaxGreen, 0, 255, 112, ""});
    addLabel(p, {labelStartMaxGreen, ""}).setBackground({0, 128, 0});
    addBar(p, {tbStartMaxBlue, 0, 255, 192, ""});
    addLabel(p, {labelStartMaxBlue, ""}).setBackground({0, 0, 255});
    addLabel(p, {labelStartColorSwatch, "Start\nColor"});
    addBar(p, {tbEndMaxRed, 0, 255, 255, ""});
    addLabel(p, {labelEndMaxRed, ""});
    addBar(p, {tbEndMaxGreen, 0, 255, 251, ""});
    addLabel(p, {labelEndMaxGreen, ""});
    addBar(p, {tbEndMaxBlue, 0, 255, 201, ""});
    addLabel(p, {labelEndMaxBlue, ""});
    addLabel(p, {labelEndColorSwatch, "End\nColor"});
    // The white background box is checked but disabled, so its state is shown but cannot be
    // changed from the window.
    addCheck(p, cbWhite, "White background?", true).setEnabled(false);
    addCheck(p, cbNewColor, "Use alternate coloring?", false);
    // Both multiplier lists hold the 21 entries "0" to "20" and start with the text "2".
    addList(p, cbThetaColorMultiplier, numberItems(0, 20), -1, "2", "Theta Color");
    addList(p, cbStepColorMultiplier, numberItems(0, 20), -1, "2", "Step Color");
    // The amount bars run from 1 to 1000 and both start halfway, at 500.
    addBar(p, {tbAmountStart, 1, 1000, 500, "Start Amount"});
    addLabel(p, {labelAmountStart, "0"});
    addBar(p, {tbAmountEnd, 1, 1000, 500, "End Amount"});
    addLabel(p, {labelAmountEnd, "0"});
}

// One start/end pair of the "Values" tab with the lock box between them.
void addLockedPair(ControlPanel& p, const BarSpec& start, const LabelSpec& startLabel, const BarSpec& end,
                   const LabelSpec& endLabel, CheckBoxName lock) {
    // Adds in the order start bar, start label, lock box, end bar, end label; the lock box has no
    // caption and starts unchecked.
    addBar(p, start);
    addLabel(p, startLabel);
    addCheck(p, lock, "", false);
    addBar(p, end);
    addLabel(p, endLabel);
}

void addValuesTab(ControlPanel& p) {
    // Steps start at 3 within 1 to 3000; the draw percentage starts at 10 within 1 to 150, so it
    // can go past 100.
    addBar(p, {tbSteps, 1, 3000, 3, "Steps"});
    addLabel(p, {labelSteps, "2"});
    addBar(p, {tbPercentToComplete, 1, 150, 10, "Draw (%)"});
    addLabel(p, {labelPercentToComplete, "2"});
    // Only the radius pair starts with different ends (50 and 175); the angle, bump and smooth
    // pairs start equal (0, 0 and 2).
    addLockedPair(p, {tbStartRadius, 1, 200, 50, "Start radius"}, {labelStartRadius, "2"},
                  {tbEndRadius, 1, 200, 175, "End radius"}, {labelEndRadius, "2"}, cbRadius);
    addLockedPair(p, {tbStartIota, -180, 180, 0, "Start Angle"}, {labelStartIota, "2"},
                  {tbEndIota, -180, 180, 0, "End Angle"}, {labelEndIota, "2"}, cbIota);
    addLockedPair(p, {tbStartBumps, 0, 180, 0, "Start Bumps"}, {labelStartBumps, "0"},
                  {tbEndBumps, 0, 180, 0, "End Bumps"}, {labelEndBumps, "0"}, cbBumps);
    addLockedPair(p, {tbStartDepth, 2, 30, 2, "Start smooth"}, {labelStartDepth, "0"},
                  {tbEndDepth, 2, 30, 2, "End smooth"}, {labelEndDepth, "0"}, cbDepth);
    // Only the start grain is on this tab; tbGrainEnd is added with the hidden group.
    addBar(p, {tbGrainStart, 2, 200, 50, "Grain"});
    addLabel(p, {labelGrainStart, "0"});
}

void addRadio(ControlPanel& p, RadioButtonName name, const char* caption, const char* group, bool checked) {
    // The group string is what ties radio buttons together; this file uses five groups, and each
    // starts with exactly one button checked.
    p.add<RadioButton>(name.c_str(), caption, group, checked);
}

void addPointsTab(ControlPanel& p) {
    // The three mouseMode buttons, with the rotation endpoints checked.
    addRadio(p, rbSetRotation, "Set rotation endpoints", "mouseMode", true);
    addRadio(p, rbSetPath, "Set path endpoints", "mouseMode", false);
    addRadio(p, rbSetBezier, "Set Bezier curve", "mouseMode", false);
    addBar(p, {tbBezierMouse, 1, 100, 30, "Bezier smoothing"});
    addLabel(p, {labelBezierMouse, "30"});
    addCheck(p, cbUseBrokenBezier, "Use variable speed bezier?", false);
    // Rotate A and Rotate B each pair a rotatePoint radio with x and y fields, starting at (-2, 0)
    // and (2, 0); both fields of a point share one caption.
    addRadio(p, rbRotateStart, "", "rotatePoint", true);
    addEdit(p, editRotateXStart, "-2", "Rotate A");
    addEdit(p, editRotateYStart, "0", "Rotate A");
    addRadio(p, rbRotateEnd, "", "rotatePoint", false);
    addEdit(p, editRotateXEnd, "2", "Rotate B");
    addEdit(p, editRotateYEnd, "0", "Rotate B");
    addButton(p, btnResetRotate, "Reset Rotate");
    addCheck(p, cbMoveRotation, "Use both", true);
    addCheck(p, cbWobbleRotation, "Wobble", false);
    addRadio(p, rbStraightRotate, "Rotate goes from A to B", "rotateSource", true);
    addRadio(p, rbUseBezierRotate, "Use Bezier curve for rotate", "rotateSource", false);
    addRadio(p, rbFollowRotate, "Follow mouse pointer for rotate", "rotateSource", false);
    addPanel(p, Panel8, true);
    // The path points repeat the rotate layout: pathPoint radios with fields starting at (-2, 0)
    // and (2, 0).
    addRadio(p, rbPathStart, "", "pathPoint", true);
    addEdit(p, eXstart, "-2", "Path A");
    addEdit(p, eYstart, "0", "Path A");
    addRadio(p, rbPathEnd, "", "pathPoint", false);
    addEdit(p, eXend, "2", "Path B");
    addEdit(p, eYend, "0", "Path B");
    addButton(p, btnResetPath, "Reset Path");
    addRadio(p, rbStraightPath, "Path goes from A to B", "pathSource", true);
    addRadio(p, rbUseBezier, "Use Bezier curve for path", "pathSource", false);
    addRadio(p, rbFollow, "Follow mouse pointer for path", "pathSource", false);
}

void addSvgTab(ControlPanel& p) {
    // The value labels start out showing the design positions.
    struct BarWithLabel {
        BarSpec bar;
        LabelSpec label;
    };
    // Opacity bars run 0 to 100, start at 100 and read "100"; stroke width bars run 0 to 5000 at
    // 100 and read "0.1", the position taken as thousandths (100 / 1000).
    const BarWithLabel bars[] = {
        {{tbSVGfillOpacityStart, 0, 100, 100, "Fill Opacity"}, {labelSVGfillOpacityStart, "100"}},
        {{tbSVGfillOpacityEnd, 0, 100, 100, "Fill Opacity"}, {labelSVGfillOpacityEnd, "100"}},
        {{tbSVGstrokeOpacityStart, 0, 100, 100, "Stroke Opacity"}, {labelSVGstrokeOpacityStart, "100"}},
        {{tbSVGstrokeOpacityEnd, 0, 100, 100, "Stroke Opacity"}, {labelSVGstrokeOpacityEnd, "100"}},
        {{tbSVGstrokeWidthStart, 0, 5000, 100, "Stroke Width"}, {labelSVGstrokeWidthStart, "0.1"}},
        {{tbSVGstrokeWidthEnd, 0, 5000, 100, "Stroke Width"}, {labelSVGstrokeWidthEnd, "0.1"}},
    };
    // Each bar is followed by its own label, start before end for each property.
    for (const BarWithLabel& b : bars) {
        addBar(p, b.bar);
        addLabel(p, b.label);
    }
    addCheck(p, cbCloseSVG, "Close SVG?", false);
    addCheck(p, cbSVGfillPolygons, "Fill polygons?", false);
    addCheck(p, cbSVGdrawStrokes, "Draw strokes?", false);
    addCheck(p, cbSVGbezier, "Use Bezier bounded polygons?", false);
}

void addGeneratorPanel(ControlPanel& p, PanelName panel, const char* title, bool visible,
                       const std::vector<EditSpec>& fields, ButtonName button) {
    // Adds the panel captioned with the title, then one empty edit field per spec in the given
    // order, then a "Make path" button.
    addPanel(p, panel, visible, title);
    for (const EditSpec& f : fields) addEdit(p, f.name, "", f.caption);
    addButton(p, button, "Make path");
}

void addPathTab(ControlPanel& p) {
    // The combo starts with the text Hypotrochoid, and the hypotrochoid panel is the only
    // generator panel created visible.
    addList(p, comboPathSelecter, {"Hypotrochoid", "Circle", "Lissajous", "Epitrochoid"}, -1, "Hypotrochoid");
    addCheck(p, cbShowPathDots, "Show path dots?", false);
    addGeneratorPanel(
        p, panelPathHypotrochoid, "Hypotrochoid", true,
        {{editPathHypotrochoidA, "a"}, {editPathHypotrochoidB, "b"}, {editPathHypotrochoidH, "h"}},
        btnPathMakeHypotrochoid);
    addGeneratorPanel(p, panelPathCircle, "Circle", false,
                      {{editPathCircleRadius, "Radius"},
                       {editPathCircleBumps, "Bumps"},
                       {editPathCircleAmplitude, "Amplitude"}},
                      btnPathMakeCircle);
    // Six fields: r, omega and delta, numbered 1 and 2.
    addGeneratorPanel(p, panelPathLissajous, "Lissajous", false,
                      {{editPathLissajousRadius1, "r1"},
                       {editPathLissajousOmega1, "omega1"},
                       {editPathLissajousDelta1, "delta1"},
                       {editPathLissajousRadius2, "r2"},
                       {editPathLissajousOmega2, "omega2"},
                       {editPathLissajousDelta2, "delta2"}},
                      btnPathMakeLissajous);
    addGeneratorPanel(p, panelPathEpitrochoid, "Epitrochoid", false,
                      {{editPathEpitrochoidA, "a"}, {editPathEpitrochoidB, "b"}, {editPathEpitrochoidH, "h"}},
                      btnMakePathEpitrochoid);
}

void addActionPanel(ControlPanel& p) {
    // Draw, Clear and Save are visible; the transparency box and the opacity bar with its two
    // labels start hidden.
    addButton(p, btnByParameters, "Draw");
    addButton(p, btnClear, "Clear");
    addButton(p, buttonSaveImage, "Save");
    addCheck(p, cbDrawEachStep, "Draw each step?", false);
    addCheck(p, cbTransparent, "Save with transparency?", false, false);
    addBar(p, {tbOpacity, 0, 100, 10, ""}, false);
    addLabel(p, {labelOpacity, "255"}, false);
    addLabel(p, {labelOpacityLabel, "Opacity"}, false);
}

// The controls under the picture that nothing ever shows; several carry stored settings.
void addHiddenGroup(ControlPanel& p) {
    // Passing false twice makes these bars both hidden and disabled; their labels are only hidden.
    addBar(p, {tbLimitStart, 1, 10, 2, ""}, false, false);
    addLabel(p, {labelLimitStart, "50"}, false);
    addBar(p, {tbLimitEnd, 1, 10, 2, ""}, false, false);
    addLabel(p, {labelLimitEnd, "50"}, false);
    addBar(p, {tbStartScale, 1, 400, 200, "Start Scale"}, false, false);
    addLabel(p, {labelStartScale, "0"}, false);
    addBar(p, {tbEndScale, 1, 400, 200, "End Scale"}, false, false);
    addLabel(p, {labelEndScale, "0"}, false);
    addCheck(p, cbScale, "", false, false);
    addBar(p, {tbGrainEnd, 2, 200, 50, "End Grain"}, false, false);
    addLabel(p, {labelGrainEnd, "0"}, false);
    // Widths run 400 to 1900 by 100, then "1920", then 2100 to 3000 by 100: 16 + 1 + 10 = 27
    // entries, with no "2000".
    std::vector<std::string> widths = numberItems(400, 1900, 100);
    widths.push_back("1920");
    for (const std::string& w : numberItems(2100, 3000, 100)) widths.push_back(w);
    // Heights run 400 to 3000 by 100, 27 entries, with an empty entry added last.
    std::vector<std::string> heights = numberItems(400, 3000, 100);
    heights.push_back("");
    // A braced list evaluates its elements left to right, so the width list is created before the
    // height list; both start at the text "600" and are then hidden and disabled.
    for (auto* list : {&addList(p, cbImageWidth, widths, -1, "600", "Width"),
                       &addList(p, cbImageHeight, heights, -1, "600", "Height")}) {
        list->setVisible(false);
        list->setEnabled(false);
    }
    // These two buttons take their own name text as caption and are hidden and disabled.
    for (ButtonName name : {btnLoadUserCurve, btnSpamUserCurve})
        addButton(p, name, name.c_str(), false).setEnabled(false);
}

void addBottomStrip(ControlPanel& p) {
    // This progress bar is created with 100, the frames bar in addAnimationPanel with 10;
    // StatusBar1 is a label that starts empty.
    p.add<ProgressBar>(pbSteps.c_str(), 100);
    addLabel(p, {StatusBar1, ""});
}

// The frame batch's panel: hidden, and nothing shows it.
void addAnimationPanel(ControlPanel& p) {
    // The panel is added hidden, but the controls after it use the default visibility, and
    // panelAnimationNE near the end is added visible.
    addPanel(p, panelAnimation, false);
    addBar(p, {tbFrames, 1, 300, 10, "Frames"});
    addLabel(p, {labelFrames, "10"});
    addCheck(p, cbTTTTOffset, "Offset?", false);
    // Each swing: its change, the multiple of the phase and that multiple's label.
    struct Swing {
        EditName change;
        TrackBarName freq;
        LabelName freqLabel;
        const char* caption;
    };
    // Eight swings, a start and an end each for radius, angle, bumps and smooth; the loop gives
    // each a change field at "0" and a 1 to 10 frequency bar at 1 with the label "1".
    static constexpr Swing kSwings[] = {
        {editAnimationStartChangeRadius, tbAnimationStartFreqRadius, labelAnimationStartFreqRadius, "Radius"},
        {editAnimationEndChangeRadius, tbAnimationEndFreqRadius, labelAnimationEndFreqRadius, "Radius"},
        {editAnimationStartChangeAngle, tbAnimationStartFreqAngle, labelAnimationStartFreqAngle, "Angle"},
        {editAnimationEndChangeAngle, tbAnimationEndFreqAngle, labelAnimationEndFreqAngle, "Angle"},
        {editAnimationStartChangeBumps, tbAnimationStartFreqBumps, labelAnimationStartFreqBumps, "Bump"},
        {editAnimationEndChangeBumps, tbAnimationEndFreqBumps, labelAnimationEndFreqBumps, "Bump"},
        {editAnimationStartChangeSmooth, tbAnimationStartFreqSmooth, labelAnimationStartFreqSmooth, "Smooth"},
        {editAnimationEndChangeSmooth, tbAnimationEndFreqSmooth, labelAnimationEndFreqSmooth, "Smooth"},
    };
    for (const Swing& s : kSwings) {
        addEdit(p, s.change, "0", s.caption);
        addBar(p, {s.freq, 1, 10, 1, "Freq"});
        addLabel(p, {s.freqLabel, "1"});
    }
    // The rocks list holds the 51 entries "0" to "50" and, unlike the Function tab's lists, starts
    // at index 0 with empty text; the W and H lists do the same over "0" to "8".
    addList(p, comboAnimationRocks, numberItems(0, 50), 0, "", "Rocks");
    addBar(p, {tbAnimationFreqRocks, 1, 10, 1, "Freq"});
    addLabel(p, {labelAnimationFreqRocks, "1"});
    // Spans -400 to 400 like the Function tab's rocker bars but starts at 0.
    addBar(p, {tbAnimationRocker, -400, 400, 0, ""});
    addLabel(p, {labelAnimationRocker, "0"});
    addBar(p, {tbAnimationFreqRocker, 1, 10, 1, "Freq"});
    addLabel(p, {labelAnimationFreqRocker, "1"});
    addList(p, comboAnimationEllipseWidth, numberItems(0, 8), 0, "", "W");
    addBar(p, {tbAnimationFreqW, 1, 10, 1, "Freq"});
    addLabel(p, {labelAnimationFreqW, "1"});
    addList(p, comboAnimationEllipseHeight, numberItems(0, 8), 0, "", "H");
    addBar(p, {tbAnimationFreqH, 1, 10, 1, "Freq"});
    addLabel(p, {labelAnimationFreqH, "1"});
    addButton(p, btnSecretButton, "Make Frames");
    addCheck(p, cbStopMakingFrames, "Stop", false);
    addPanel(p, panelAnimationNE, true);
    p.add<ProgressBar>(pbAnimationFrames.c_str(), 10);
}

}  // namespace

// Calls the builders in a fixed order, so controls are added tab by tab, from the tab list and its
// panels first to the animation panel last.
void buildInventory(ControlPanel& panel) {
    addTabs(panel);
    addFunctionTab(panel);
    addColorsTab(panel);
    addValuesTab(panel);
    addPointsTab(panel);
    addSvgTab(panel);
    addPathTab(panel);
    addActionPanel(panel);
    addHiddenGroup(panel);
    addBottomStrip(panel);
    addAnimationPanel(panel);
}

}  // namespace quill

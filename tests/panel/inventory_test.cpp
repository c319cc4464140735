/*
 * Pins the design state of a freshly built ControlPanel: which names exist and with what kind,
 * visibility and enabled flag; track-bar ranges and starting positions; list entries, texts and
 * selections; radio groups; and captions and edit texts. Every test only reads a new panel, so
 * nothing here depends on the handlers. The table rows run under SCOPED_TRACE, so a failing
 * expectation names its control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/ControlPanel.h"

namespace quill {
namespace {

// One expected row. Here visible false means hidden at design, as for every tab panel except
// panelFunction, and enabled false means greyed out.
struct DesignRow {
    const char* name;
    ControlKind kind;
    bool visible;
    bool enabled;
};

// The window binds its widgets by these names and kinds; a wrong one leaves a widget dead.
const DesignRow kKinds[] = {
    {"TabControl1", ControlKind::List, true, true},
    {"panelFunction", ControlKind::Panel, true, true},
    {"panelColors", ControlKind::Panel, false, true},
    {"panelStartEnd", ControlKind::Panel, false, true},
    {"panelPoints", ControlKind::Panel, false, true},
    {"panelSVG", ControlKind::Panel, false, true},
    {"panelPaths", ControlKind::Panel, false, true},
    {"panelAnimation", ControlKind::Panel, false, true},
    {"panelAnimationNE", ControlKind::Panel, true, true},
    {"Panel8", ControlKind::Panel, true, true},
    {"panelPathHypotrochoid", ControlKind::Panel, true, true},
    {"panelPathCircle", ControlKind::Panel, false, true},
    {"panelPathLissajous", ControlKind::Panel, false, true},
    {"panelPathEpitrochoid", ControlKind::Panel, false, true},
    {"StatusBar1", ControlKind::Label, true, true},
    {"pbSteps", ControlKind::ProgressBar, true, true},
    {"pbAnimationFrames", ControlKind::ProgressBar, true, true},
    {"comboStyleSelector", ControlKind::List, true, true},
    {"comboEllipseWidth", ControlKind::List, true, true},
    {"tbLissaDelta", ControlKind::TrackBar, false, true},
    {"labelLissaDelta", ControlKind::Label, false, true},
    {"tbRocks", ControlKind::TrackBar, false, true},
    {"labelRocksLabel", ControlKind::Label, false, true},
    {"labelRockerLabel", ControlKind::Label, false, true},
    {"labelRockerAmountStartLabel", ControlKind::Label, false, true},
    {"labelRockerAmountEndLabel", ControlKind::Label, false, true},
    {"cbWhite", ControlKind::CheckBox, true, false},
    {"cbTransparent", ControlKind::CheckBox, false, true},
    {"tbOpacity", ControlKind::TrackBar, false, true},
    {"labelOpacity", ControlKind::Label, false, true},
    {"labelOpacityLabel", ControlKind::Label, false, true},
    {"tbLimitStart", ControlKind::TrackBar, false, false},
    {"tbStartScale", ControlKind::TrackBar, false, false},
    {"cbScale", ControlKind::CheckBox, false, true},
    {"tbGrainEnd", ControlKind::TrackBar, false, false},
    {"cbImageWidth", ControlKind::List, false, false},
    {"cbImageHeight", ControlKind::List, false, false},
    {"btnLoadUserCurve", ControlKind::Button, false, false},
    {"btnSpamUserCurve", ControlKind::Button, false, false},
    {"rbSetPath", ControlKind::RadioButton, true, true},
    {"eXstart", ControlKind::Edit, true, true},
    {"editAnimationEndChangeSmooth", ControlKind::Edit, true, true},
    {"tbAnimationStartFreqBumps", ControlKind::TrackBar, true, true},
    {"labelAnimationFreqH", ControlKind::Label, true, true},
    {"comboAnimationRocks", ControlKind::List, true, true},
    {"labelFrames", ControlKind::Label, true, true},
};

// ASSERT_NE returns from the test body, so a missing name ends the test before the null pointer is
// read, and the rows after it go unchecked.
TEST(Inventory, NamesKindsAndDesignVisibility) {
    ControlPanel panel;
    for (const DesignRow& row : kKinds) {
        SCOPED_TRACE(row.name);
        const Control* c = panel.find(row.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind(), row.kind);
        EXPECT_EQ(c->visible(), row.visible);
        EXPECT_EQ(c->enabled(), row.enabled);
    }
}

// Each row's design position lies within its minimum and maximum, and some ranges start below zero
// (for example, -180 to 180 for the start iota).
struct BarRow {
    const char* name;
    int min, max, position;
};

const BarRow kBars[] = {
    {"tbSteps", 1, 3000, 3},
    {"tbPercentToComplete", 1, 150, 10},
    {"tbStartRadius", 1, 200, 50},
    {"tbEndRadius", 1, 200, 175},
    {"tbStartIota", -180, 180, 0},
    {"tbStartDepth", 2, 30, 2},
    {"tbGrainStart", 2, 200, 50},
    {"tbGrainEnd", 2, 200, 50},
    {"tbStartMaxRed", 0, 255, 116},
    {"tbEndMaxGreen", 0, 255, 251},
    {"tbAmountEnd", 1, 1000, 500},
    {"tbLissaDelta", 1, 8, 2},
    {"tbRockerAmountEnd", -400, 400, 100},
    {"tbOpacity", 0, 100, 10},
    {"tbStartScale", 1, 400, 200},
    {"tbLimitEnd", 1, 10, 2},
    {"tbBezierMouse", 1, 100, 30},
    {"tbSVGstrokeWidthEnd", 0, 5000, 100},
    {"tbFrames", 1, 300, 10},
    {"tbAnimationRocker", -400, 400, 0},
    {"tbAnimationFreqW", 1, 10, 1},
};

// The positions are read as built, so they are the values SetTrackBars and the label formats start
// from (tbStartRadius at 50 formats to "0.50").
TEST(Inventory, TrackBarRangesAndDesignPositions) {
    ControlPanel panel;
    for (const BarRow& row : kBars) {
        SCOPED_TRACE(row.name);
        const TrackBar& t = panel.trackBar(row.name);
        EXPECT_EQ(t.min(), row.min);
        EXPECT_EQ(t.max(), row.max);
        EXPECT_EQ(t.position(), row.position);
    }
}

// An unselected list reports index -1 and shows its own name as its text, as comboStyleSelector
// does.
TEST(Inventory, ListsHoldTheirEntriesWithoutSelection) {
    ControlPanel panel;
    const ListControl& styles = panel.list("comboStyleSelector");
    EXPECT_EQ(styles.items(), (std::vector<std::string>{"Sine Wobble", "Tan Thing", "Line", "Circles",
                                                        "Ellipses", "Lissajous", "Test", "vondu1383"}));
    EXPECT_EQ(styles.itemIndex(), -1);
    EXPECT_EQ(styles.text(), "comboStyleSelector");

    // Indices 15 to 17 pin the entry order "1900", "1920", "2100", so the entries must stay in the
    // order given rather than being re-sorted or deduplicated.
    const ListControl& width = panel.list("cbImageWidth");
    ASSERT_EQ(width.items().size(), 27u);
    EXPECT_EQ(width.items()[2], "600");
    EXPECT_EQ(width.items()[15], "1900");
    EXPECT_EQ(width.items()[16], "1920");
    EXPECT_EQ(width.items()[17], "2100");
    EXPECT_EQ(width.items().back(), "3000");
    const ListControl& height = panel.list("cbImageHeight");
    // The height list has one more entry than the width list (28 against 27): an empty entry after
    // "3000" at index 26.
    ASSERT_EQ(height.items().size(), 28u);
    EXPECT_EQ(height.items()[26], "3000");
    EXPECT_EQ(height.items().back(), "");
    EXPECT_EQ(height.text(), "600");

    // comboAnimationRocks and TabControl1 start at index 0, unlike comboStyleSelector, which
    // starts with no selection.
    EXPECT_EQ(panel.list("cbStepColorMultiplier").items().size(), 21u);
    EXPECT_EQ(panel.list("cbStepColorMultiplier").text(), "2");
    EXPECT_EQ(panel.list("comboAnimationRocks").items().size(), 51u);
    EXPECT_EQ(panel.list("comboAnimationRocks").itemIndex(), 0);
    EXPECT_EQ(panel.list("comboPathSelecter").text(), "Hypotrochoid");
    EXPECT_EQ(panel.list("TabControl1").items(),
              (std::vector<std::string>{"Function", "Colors", "Values", "Points", "SVG", "Path"}));
    EXPECT_EQ(panel.list("TabControl1").itemIndex(), 0);
}

// Five separate groups. In each one, the first radio starts ticked and the group's size matches
// the names listed.
TEST(Inventory, EachRadioGroupStandsAlone) {
    ControlPanel panel;
    const std::vector<std::vector<std::string>> groups = {
        {"rbSetRotation", "rbSetPath", "rbSetBezier"},
        {"rbStraightRotate", "rbUseBezierRotate", "rbFollowRotate"},
        {"rbStraightPath", "rbUseBezier", "rbFollow"},
        {"rbRotateStart", "rbRotateEnd"},
        {"rbPathStart", "rbPathEnd"},
    };
    for (const auto& group : groups) {
        SCOPED_TRACE(group.front());
        EXPECT_TRUE(panel.radio(group.front()).checked());
        EXPECT_EQ(panel.radioGroup(panel.radio(group.front()).group()).size(), group.size());
    }
    // Ticking rbUseBezier unticks only rbStraightPath, from its own group. The first radios of the
    // other groups stay ticked, so groups never share members.
    panel.radio("rbUseBezier").setChecked(true);
    EXPECT_FALSE(panel.radio("rbStraightPath").checked());
    EXPECT_TRUE(panel.radio("rbStraightRotate").checked());
    EXPECT_TRUE(panel.radio("rbSetRotation").checked());
    EXPECT_TRUE(panel.radio("rbPathStart").checked());
}

// Some controls keep their own name as their caption (btnLoadUserCurve). The label captions are
// design texts, not formatted bar values; labelOpacity reads "255" while tbOpacity sits at 10.
TEST(Inventory, CaptionsAndDesignTexts) {
    ControlPanel panel;
    const std::pair<const char*, const char*> captions[] = {
        {"btnByParameters", "Draw"},
        {"btnClear", "Clear"},
        {"buttonSaveImage", "Save"},
        {"btnSecretButton", "Make Frames"},
        {"btnLoadPathFromFile", "Load path from file"},
        {"btnResetPath", "Reset Path"},
        {"btnResetRotate", "Reset Rotate"},
        {"btnPathMakeHypotrochoid", "Make path"},
        {"btnMakePathEpitrochoid", "Make path"},
        {"btnLoadUserCurve", "btnLoadUserCurve"},
        {"cbDrawEachStep", "Draw each step?"},
        {"cbSVGbezier", "Use Bezier bounded polygons?"},
        {"rbFollowRotate", "Follow mouse pointer for rotate"},
        {"labelSteps", "2"},
        {"labelStartBumps", "0"},
        {"labelLimitStart", "50"},
        {"labelOpacity", "255"},
        {"labelStartMaxRed", ""},
        {"labelBezierMouse", "30"},
        {"labelRockerAmountStartLabel", "Start"},
        {"StatusBar1", ""},
    };
    for (const auto& [name, caption] : captions) EXPECT_EQ(panel.find(name)->caption(), caption) << name;
    // Edits keep their design text apart from captions, and one Lissajous edit starts empty.
    EXPECT_EQ(panel.edit("editRotateXStart").text(), "-2");
    EXPECT_EQ(panel.edit("eXend").text(), "2");
    EXPECT_EQ(panel.edit("editPathLissajousDelta1").text(), "");
    EXPECT_EQ(panel.edit("editAnimationStartChangeAngle").text(), "0");
    EXPECT_TRUE(panel.checkBox("cbMoveRotation").checked());
    EXPECT_FALSE(panel.checkBox("cbShowPathDots").checked());
}

}  // namespace
}  // namespace quill

/*
 * Tests switching between styles through the style list. The fixture's startUp repeats the
 * start-up order: read the stored style name, prepare the panel for it, load its section, then set
 * rocker visibility from the list position. choose installs comboStyleSelectorChange as the list's
 * handler, then selects a position, so each switch saves the old style, loads the new one and
 * updates current. Tests check which values follow the style, which settings keep their latest
 * values across switches, how the delta bar's range and the visibility of some controls change,
 * and that a failed save stops the switch.
 */
#include "settings/Styles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "base/Errors.h"
#include "panel/ControlPanel.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/TextFile.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

// The window after start-up in the stored style, with the style list able to switch.
class Styles : public ::testing::Test {
protected:
    void put(const std::string& text) { std::ofstream(ini, std::ios::binary) << text; }
    // A missing file parses as empty, so reads return their fallbacks rather than failing.
    IniFile file() const { return IniFile::parse(readTextFile(ini).value_or("")); }
    void startUp() {
        current = ReadIniCurrentStyle(ini);
        setupFormStyle(panel, current);
        ReadIniFile(panel, ini, current);
        // Visibility is decided from the list's item index, which is -1 when the stored name
        // matches no style.
        IsRockerVisible(panel, panel.list("comboStyleSelector").itemIndex());
    }
    void choose(int position) {
        // The handler takes current by reference through this, so a switch updates the name that
        // the next switch saves under.
        panel.list("comboStyleSelector").onChange = [this] { comboStyleSelectorChange(panel, ini, current); };
        panel.list("comboStyleSelector").choose(position);
    }
    bool shown(const char* name) const { return panel.find(name)->visible(); }
    TrackBar& delta() { return panel.trackBar("tbLissaDelta"); }

    test::TempDir dir;
    std::string ini = dir.file("quillora.ini");
    ControlPanel panel;
    std::string current;
};

TEST_F(Styles, ListAndInternalNames) {
    // There are eight styles. The list shows captions, while files and styleIndex use these
    // internal names.
    const char* internal[] = {"sine", "tan", "line", "circles", "ellipses", "lissajous", "test", "vondu1383"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(styleList()[static_cast<std::size_t>(i)].internal, internal[i]);
        EXPECT_EQ(panel.list("comboStyleSelector").items()[static_cast<std::size_t>(i)],
                  styleList()[static_cast<std::size_t>(i)].caption);
        EXPECT_EQ(styleIndex(internal[i]), i);
    }
    // styleIndex is case-sensitive, so "Sine" finds no style.
    EXPECT_EQ(styleIndex("Sine"), -1);
}

TEST_F(Styles, SwitchSavesTheOldStyleLoadsTheNewAndRecordsIt) {
    startUp();
    panel.trackBar("tbSteps").setPosition(77);
    // Position 1 is "tan". The switch writes sine's 77 steps, loads tan's default of 50 and
    // records "tan" in [start].
    choose(1);
    EXPECT_EQ(current, "tan");
    EXPECT_EQ(panel.trackBar("tbSteps").position(), 50);
    EXPECT_EQ(file().readInteger("sine", "steps", 0), 77);
    EXPECT_EQ(file().readString("start", "style"), "tan");

    panel.trackBar("tbSteps").setPosition(88);
    panel.trackBar("tbBezierMouse").setPosition(12);
    panel.trackBar("tbOpacity").setPosition(60);
    panel.radio("rbSetBezier").setChecked(true);
    panel.list("comboPathSelecter").setItemIndex(2);
    choose(0);
    EXPECT_EQ(panel.trackBar("tbSteps").position(), 77);
    EXPECT_EQ(file().readInteger("tan", "steps", 0), 88);
    // Shared and unstored settings keep their latest values.
    EXPECT_EQ(panel.trackBar("tbBezierMouse").position(), 12);
    EXPECT_EQ(panel.trackBar("tbOpacity").position(), 60);
    EXPECT_TRUE(panel.radio("rbSetBezier").checked());
    EXPECT_EQ(panel.list("comboPathSelecter").itemIndex(), 2);
}

// Lissajous (position 5) narrows the delta bar to 1..8, so a stored 0 loads as 1. test (position
// 6) restores the 0..20 range and keeps 15, and the switch back saves that 15 first.
TEST_F(Styles, LissajousClampsTheStoredDeltaOthersKeepIt) {
    put("[lissajous]\nlissaDelta=0\n[test]\nlissaDelta=15\n");
    startUp();
    choose(5);
    EXPECT_EQ(delta().min(), 1);
    EXPECT_EQ(delta().max(), 8);
    EXPECT_EQ(delta().position(), 1);
    EXPECT_EQ(panel.label("labelLissaDelta").caption(), "1");
    choose(6);
    EXPECT_EQ(delta().max(), 20);
    EXPECT_EQ(delta().position(), 15);
    choose(5);
    EXPECT_EQ(file().readInteger("test", "lissaDelta", 0), 15);
    EXPECT_EQ(delta().position(), 1);
}

TEST_F(Styles, StartUpInLissajousKeepsTheWideRange) {
    put("[start]\nstyle=lissajous\n[lissajous]\nlissaDelta=0\n");
    startUp();
    EXPECT_EQ(panel.list("comboStyleSelector").text(), "Lissajous");
    EXPECT_EQ(delta().min(), 0);
    EXPECT_EQ(delta().max(), 20);
    EXPECT_EQ(delta().position(), 0);
}

struct VisibilityCase {
    int position;
    bool ellipseLists, delta;
};

class StyleVisibility : public Styles, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(StyleVisibility, AfterASwitch) {
    startUp();
    choose(6);  // leaves the delta shown, so every row shows what the switch itself decides
    choose(GetParam().position);
    EXPECT_EQ(shown("comboEllipseWidth"), GetParam().ellipseLists);
    EXPECT_EQ(shown("comboEllipseHeight"), GetParam().ellipseLists);
    EXPECT_EQ(shown("tbLissaDelta"), GetParam().delta);
    EXPECT_EQ(shown("labelLissaDelta"), GetParam().delta);
    for (const char* name : {"tbRockerAmountStart", "labelRockerAmountEnd", "labelRockerLabel", "tbRocks",
                             "labelRocksLabel", "Panel8", "rbSetPath"})
        EXPECT_TRUE(shown(name)) << name;
    // The switch does not touch other ranges: iota keeps -540 and steps keeps 200.
    EXPECT_EQ(panel.trackBar("tbStartIota").min(), -540);
    EXPECT_EQ(panel.trackBar("tbSteps").max(), 200);
}

// The ellipse lists show from position 3 on, and the delta controls from position 5 on.
INSTANTIATE_TEST_SUITE_P(Positions, StyleVisibility,
                         ::testing::Values(VisibilityCase{0, false, false}, VisibilityCase{1, false, false},
                                           VisibilityCase{2, false, false}, VisibilityCase{3, true, false},
                                           VisibilityCase{4, true, false}, VisibilityCase{5, true, true},
                                           VisibilityCase{6, true, true}, VisibilityCase{7, true, true}));

// At start-up the ellipse lists show even for "line". For "ellipses", start-up hides the delta
// controls.
TEST_F(Styles, StartUpShowsEllipseListsForEveryStyleAndHidesDeltaForEllipses) {
    put("[start]\nstyle=line\n");
    startUp();
    EXPECT_TRUE(shown("comboEllipseWidth"));
    EXPECT_TRUE(shown("tbLissaDelta"));
    EXPECT_TRUE(shown("labelRocks"));
    // The rocker label shows "1" after start-up with no stored section.
    EXPECT_EQ(panel.label("labelRockerAmountStart").caption(), "1");

    ControlPanel again;
    setupFormStyle(again, "ellipses");
    ReadIniFile(again, ini, "ellipses");
    IsRockerVisible(again, again.list("comboStyleSelector").itemIndex());
    EXPECT_TRUE(again.find("comboEllipseHeight")->visible());
    EXPECT_FALSE(again.find("tbLissaDelta")->visible());
    EXPECT_FALSE(again.find("labelLissaDelta")->visible());
}

// "Sine" matches no list entry, so nothing is selected and the list's text stays at the control's
// own name. The [sine] section is still read regardless of case.
TEST_F(Styles, UnknownNameSelectsNothingButReadsItsSectionWithoutRegardToCase) {
    put("[start]\nstyle=Sine\n[sine]\nsteps=33\n");
    startUp();
    EXPECT_EQ(current, "Sine");
    EXPECT_EQ(panel.list("comboStyleSelector").itemIndex(), -1);
    EXPECT_EQ(panel.list("comboStyleSelector").text(), "comboStyleSelector");
    EXPECT_EQ(panel.trackBar("tbSteps").position(), 33);
}

// Choosing the style already current reloads it from the file and saves nothing first, so the
// unsaved 99 is lost and the file stays byte for byte.
TEST_F(Styles, SwitchingToTheCurrentStyleDiscardsChangesAndSavesNothingFirst) {
    put("[start]\nstyle=sine\n[sine]\nsteps=33\n");
    startUp();
    panel.trackBar("tbSteps").setPosition(99);
    choose(0);
    EXPECT_EQ(panel.trackBar("tbSteps").position(), 33);
    EXPECT_EQ(readTextFile(ini), "[start]\nstyle=sine\n[sine]\nsteps=33\n");
}

TEST_F(Styles, NoSelectionDoesNothing) {
    startUp();
    panel.list("comboStyleSelector").onChange = [this] { comboStyleSelectorChange(panel, ini, current); };
    // Typing text rather than choosing an item makes no selection, so no switch runs and no file
    // is created.
    panel.list("comboStyleSelector").typeText("Sine");
    EXPECT_EQ(current, "sine");
    EXPECT_EQ(readTextFile(ini), std::nullopt);
}

// The file is read-only, so saving sine throws. current and the edited steps stay, the list keeps
// the new position and the file is unchanged.
TEST_F(Styles, AFailedSaveStopsTheSwitch) {
    put("[sine]\nsteps=33\n[tan]\nsteps=44\n");
    ::chmod(ini.c_str(), 0444);
    startUp();
    panel.trackBar("tbSteps").setPosition(60);
    EXPECT_THROW(choose(1), WriteError);
    EXPECT_EQ(current, "sine");
    EXPECT_EQ(panel.trackBar("tbSteps").position(), 60);
    EXPECT_EQ(panel.list("comboStyleSelector").itemIndex(), 1);
    EXPECT_EQ(readTextFile(ini), "[sine]\nsteps=33\n[tan]\nsteps=44\n");
}

}  // namespace
}  // namespace quill

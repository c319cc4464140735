/*
 * Tests the INI settings layer against real files in a temporary folder. setupFormStyle prepares a
 * ControlPanel, ReadIniFile fills it from one style's section, WriteIniFile saves it back, and
 * ReadIniCurrentStyle/WriteIniCurrentStyle handle the style key in [start]. The Settings fixture
 * gives each test a fresh panel and file path: put writes raw bytes so line endings stay exact,
 * and contents reports "<missing>" when no file exists. Parameterised suites cover clamping of
 * stored values, the order radio keys apply in, and how settingsFileName builds the path. Several
 * tests save and reload to prove that what is written reads back unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "base/Errors.h"
#include "panel/ControlPanel.h"
#include "settings/IniFile.h"
#include "settings/KeyTable.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"
#include "settings/TextFile.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

// A panel prepared the way start-up prepares it, and a settings file in a fresh folder.
class Settings : public ::testing::Test {
protected:
    // Every test starts from the panel that the "sine" style produces, the same call start-up
    // makes before any load.
    Settings() { setupFormStyle(panel, "sine"); }
    // Binary mode keeps "\n" from becoming "\r\n", so tests control the exact bytes, and the
    // line-ending checks in the save tests depend on that.
    void put(const std::string& text) { std::ofstream(ini, std::ios::binary) << text; }
    // The "<missing>" marker lets a test tell that no file was written apart from a file that is
    // empty.
    std::string contents() const { return readTextFile(ini).value_or("<missing>"); }
    // Wraps the given lines in a [sine] section and loads only that section, so each key under
    // test is read the way a real start-up reads it.
    void load(const std::string& sineSection) {
        put("[sine]\n" + sineSection + "\n");
        ReadIniFile(panel, ini, "sine");
    }
    // Track-bar positions are what the file stores, so tests compare those rather than the
    // captions derived from them.
    int bar(const char* name) { return panel.trackBar(name).position(); }

    test::TempDir dir;
    std::string ini = dir.file("quillora.ini");
    ControlPanel panel;
};

// With no file at all, loading must leave every control at its built-in value and must not create
// the file.
TEST_F(Settings, FirstStartGivesEveryControlItsDefault) {
    ReadIniFile(panel, ini, "sine");
    IsRockerVisible(panel, 0);
    const std::pair<const char*, int> bars[] = {
        {"tbBezierMouse", 30},
        {"tbAmountStart", 500},
        {"tbAmountEnd", 500},
        {"tbGrainStart", 10},
        {"tbGrainEnd", 10},
        {"tbLimitStart", 2},
        {"tbLimitEnd", 2},
        {"tbStartMaxRed", 255},
        {"tbStartMaxGreen", 0},
        {"tbStartMaxBlue", 0},
        {"tbEndMaxRed", 0},
        {"tbEndMaxGreen", 0},
        {"tbEndMaxBlue", 255},
        {"tbStartBumps", 0},
        {"tbStartDepth", 2},
        {"tbStartIota", 0},
        {"tbStartRadius", 50},
        {"tbEndRadius", 175},
        {"tbStartScale", 200},
        {"tbEndScale", 200},
        {"tbSteps", 50},
        {"tbPercentToComplete", 100},
        {"tbLissaDelta", 0},
        {"tbRockerAmountStart", 100},
        {"tbRockerAmountEnd", 100},
        {"tbRocks", 0},
        {"tbOpacity", 10},
        {"tbFrames", 10},
        {"tbAnimationStartFreqAngle", 1},
        {"tbAnimationRocker", 0},
        {"tbSVGfillOpacityEnd", 100},
        {"tbSVGstrokeWidthStart", 50},
        {"tbSVGstrokeWidthEnd", 50},
    };
    // The streamed name shows which control failed, since one loop checks many controls.
    for (const auto& [name, position] : bars) EXPECT_EQ(bar(name), position) << name;
    const std::pair<const char*, bool> boxes[] = {
        {"cbShowPathDots", true},
        {"cbWhite", true},
        {"cbNewColor", true},
        {"cbRadius", false},
        {"cbScale", false},
        {"cbWobbleRotation", true},
        {"cbDrawEachStep", true},
        {"cbUseBrokenBezier", false},
        {"cbTransparent", false},
        {"cbMoveRotation", true},
        {"cbSVGfillPolygons", true},
        {"cbSVGdrawStrokes", true},
        {"cbSVGbezier", true},
        {"cbCloseSVG", false},
        {"cb31", false},
    };
    for (const auto& [name, checked] : boxes) EXPECT_EQ(panel.checkBox(name).checked(), checked) << name;
    // Each of these is the default member of its radio group, so all of them are expected checked
    // together.
    for (const char* name :
         {"rbStraightPath", "rbStraightRotate", "rbSetRotation", "rbRotateStart", "rbPathStart"})
        EXPECT_TRUE(panel.radio(name).checked()) << name;
    const std::pair<const char*, const char*> texts[] = {
        {"eXstart", "-2"},
        {"eYstart", "0"},
        {"eXend", "2"},
        {"eYend", "0"},
        {"editRotateXStart", "0"},
        {"editRotateYEnd", "0"},
        {"editPathHypotrochoidB", ".5"},
        {"editPathEpitrochoidH", ".6"},
        {"editPathLissajousDelta1", "1.5707963267948966192313216916398"},
        {"editAnimationEndChangeBumps", "0"},
    };
    for (const auto& [name, text] : texts) EXPECT_EQ(panel.edit(name).text(), text) << name;
    const std::pair<const char*, const char*> lists[] = {
        {"comboStyleSelector", "Sine Wobble"},
        {"comboEllipseWidth", "1"},
        {"comboEllipseHeight", "1"},
        {"cbStepColorMultiplier", "1"},
        {"cbThetaColorMultiplier", "1"},
        {"cbImageWidth", "600"},
        {"cbImageHeight", "600"},
        {"comboPathSelecter", "Hypotrochoid"},
        {"comboAnimationRocks", "0"},
    };
    for (const auto& [name, text] : lists) EXPECT_EQ(panel.list(name).text(), text) << name;
    // The multiplier field is checked apart from its list, because later tests show the two can
    // differ.
    EXPECT_EQ(panel.stepColorMultiplier, 1);
    // Captions are derived from positions: 50 shows as "50", while a radius of 50 shows as "0.50"
    // and 175 as "1.75", so radius labels are the position divided by 100 with two decimals.
    EXPECT_EQ(panel.label("labelSteps").caption(), "50");
    EXPECT_EQ(panel.label("labelStartRadius").caption(), "0.50");
    EXPECT_EQ(panel.label("labelEndRadius").caption(), "1.75");
    EXPECT_EQ(panel.label("labelLissaDelta").caption(), "0");
    EXPECT_EQ(panel.label("labelStartColorSwatch").background(), (Rgb{255, 0, 0}));
    EXPECT_EQ(panel.label("labelEndColorSwatch").background(), (Rgb{0, 0, 255}));
    // The opacity bar starts hidden because transparency is off by default (cbTransparent false
    // above).
    EXPECT_FALSE(panel.find("tbOpacity")->visible());
    EXPECT_EQ(contents(), "<missing>");  // loading never writes
}

struct ClampCase {
    const char* line;
    const char* control;
    int expected;
};

class SettingsClamp : public Settings, public ::testing::WithParamInterface<ClampCase> {};

// Each case loads one key and checks the control it lands on.
TEST_P(SettingsClamp, StoredValuesAreClampedOrDefaulted) {
    load(GetParam().line);
    const Control* c = panel.find(GetParam().control);
    // List controls are judged by item index and all others by bar position, so one table can hold
    // both kinds.
    const int value =
        c->kind() == ControlKind::List ? panel.list(c->name()).itemIndex() : bar(c->name().c_str());
    EXPECT_EQ(value, GetParam().expected);
}

// Worked cases: steps=500 stops at the bar's top of 200 and StartIota=-1000 at its floor of -540.
// StartDepth=0 comes back as 2, its default. lissaDelta=99 caps at 20. "0x20" is read as hex 32.
// An oversized number and "12.5" both give 50, the steps default. List values with no matching
// item give index -1, and quotes around "8" are stripped.
INSTANTIATE_TEST_SUITE_P(Keys, SettingsClamp,
                         ::testing::Values(ClampCase{"steps=500", "tbSteps", 200},
                                           ClampCase{"StartIota=-1000", "tbStartIota", -540},
                                           ClampCase{"StartDepth=0", "tbStartDepth", 2},
                                           ClampCase{"lissaDelta=99", "tbLissaDelta", 20},
                                           ClampCase{"steps=0x20", "tbSteps", 32},
                                           ClampCase{"steps=4294967346", "tbSteps", 50},
                                           ClampCase{"steps=12.5", "tbSteps", 50},
                                           ClampCase{"imageWidth=30", "cbImageWidth", -1},
                                           ClampCase{"AnimationRocks=-4", "comboAnimationRocks", -1},
                                           ClampCase{"ellipseHeight=\"8\"", "comboEllipseHeight", 8}));

// fixRadius locks the two radii together. Because it is applied after both radii, the end radius
// takes the start value, so EndRadius=90 is lost and the label shows 40 as "0.40".
TEST_F(Settings, LockBoxLoadsLastSoTheStartValueWins) {
    load("fixRadius=1\nStartRadius=40\nEndRadius=90");
    EXPECT_TRUE(panel.checkBox("cbRadius").checked());
    EXPECT_EQ(bar("tbStartRadius"), 40);
    EXPECT_EQ(bar("tbEndRadius"), 40);
    EXPECT_EQ(panel.label("labelEndRadius").caption(), "0.40");
}

// cbIota is checked before a file that holds no iota lock. The load clears it rather than forcing
// EndIota to equal StartIota, so -30 and 45 both survive.
TEST_F(Settings, LocksFromBeforeTheLoadDoNotMixTheStoredPairs) {
    panel.checkBox("cbIota").setChecked(true);
    load("StartIota=-30\nEndIota=45");
    EXPECT_EQ(bar("tbStartIota"), -30);
    EXPECT_EQ(bar("tbEndIota"), 45);
    EXPECT_FALSE(panel.checkBox("cbIota").checked());
}

// The stored grainEnd of 80 is ignored: after loading, the end grain always copies the start
// grain, here 30.
TEST_F(Settings, EndGrainAlwaysEqualsStartGrain) {
    load("grainStart=30\ngrainEnd=80");
    EXPECT_EQ(bar("tbGrainStart"), 30);
    EXPECT_EQ(bar("tbGrainEnd"), 30);
}

// 12 is past the end of the width list, so nothing is selected and the text is empty. A save then
// writes index -1, and reading that back still selects nothing.
TEST_F(Settings, ListPositionOutsideTheListLeavesItEmptyAndSavesMinusOne) {
    load("ellipseWidth=12");
    EXPECT_EQ(panel.list("comboEllipseWidth").itemIndex(), -1);
    EXPECT_EQ(panel.list("comboEllipseWidth").text(), "");
    WriteIniFile(panel, ini, "sine");
    EXPECT_EQ(IniFile::parse(contents()).readString("sine", "ellipseWidth"), "-1");
    ReadIniFile(panel, ini, "sine");
    EXPECT_EQ(panel.list("comboEllipseWidth").text(), "");
}

struct RadioCase {
    const char* lines;
    bool straight, bezier, follow;
};

class SettingsRadio : public Settings, public ::testing::WithParamInterface<RadioCase> {};

TEST_P(SettingsRadio, PathSourceButtonsLoadInOrder) {
    load(GetParam().lines);
    EXPECT_EQ(panel.radio("rbStraightPath").checked(), GetParam().straight);
    EXPECT_EQ(panel.radio("rbUseBezier").checked(), GetParam().bezier);
    EXPECT_EQ(panel.radio("rbFollow").checked(), GetParam().follow);
}

// Keys apply in file order and a later 1 replaces an earlier one: straight then bezier leaves
// bezier, and all three set leaves follow. All zeros leave none checked. An empty section keeps
// the default, straight.
INSTANTIATE_TEST_SUITE_P(
    Groups, SettingsRadio,
    ::testing::Values(RadioCase{"pathStraight=1\npathBezier=1\npathFollow=0", false, true, false},
                      RadioCase{"pathStraight=0\npathBezier=0\npathFollow=0", false, false, false},
                      RadioCase{"pathStraight=1\npathBezier=1\npathFollow=1", false, false, true},
                      RadioCase{"", true, false, false}));

// The multiplier is first set to 9 so the test can show that the load, not the old value, decides
// it. "abc" is not a number and falls back to 1.
TEST_F(Settings, MultipliersTakeTheStoredNumbers) {
    panel.stepColorMultiplier = 9;
    load("stepcolormulti=abc\nthetacolormulti=7");
    EXPECT_EQ(panel.stepColorMultiplier, 1);
    EXPECT_EQ(panel.list("cbStepColorMultiplier").itemIndex(), 1);
    // Item index equals the multiplier here (7 shows at index 7), and that match is what the
    // round-trip test relies on.
    EXPECT_EQ(panel.thetaColorMultiplier, 7);
    EXPECT_EQ(panel.list("cbThetaColorMultiplier").itemIndex(), 7);
    // A number the list cannot show is still the multiplier; the list shows nothing.
    load("stepcolormulti=25");
    EXPECT_EQ(panel.stepColorMultiplier, 25);
    EXPECT_EQ(panel.list("cbStepColorMultiplier").itemIndex(), -1);
    EXPECT_EQ(panel.list("cbStepColorMultiplier").text(), "");
}

// pathShowDots sits in [start] but holds "true", which is not a number, so the box ends checked
// again even though it was unchecked first. white=0 in the style section leaves cbWhite checked.
TEST_F(Settings, IgnoredAndUnreadableKeys) {
    panel.checkBox("cbShowPathDots").setChecked(false);
    put("[start]\npathShowDots=true\n[sine]\nwhite=0\n");
    ReadIniFile(panel, ini, "sine");
    EXPECT_TRUE(panel.checkBox("cbShowPathDots").checked());
    EXPECT_TRUE(panel.checkBox("cbWhite").checked());
}

TEST_F(Settings, TransparencyIsLoadedQuietlyAndShowsTheOpacity) {
    int clicks = 0;
    // Counting clicks shows whether loading the box goes through its click handler.
    panel.checkBox("cbTransparent").onClick = [&] { ++clicks; };
    load("saveAsTransparent=1");
    EXPECT_TRUE(panel.checkBox("cbTransparent").checked());
    for (const char* name : {"tbOpacity", "labelOpacity", "labelOpacityLabel"})
        EXPECT_TRUE(panel.find(name)->visible()) << name;
    // Turning transparency back off hides the opacity controls again, still without a click.
    load("saveAsTransparent=0");
    EXPECT_FALSE(panel.find("labelOpacityLabel")->visible());
    EXPECT_EQ(clicks, 0);
}

// Both the section header and the key are upper case in the file, and the requested section is
// "Sine", yet steps is still found.
TEST_F(Settings, SectionNamesIgnoreCase) {
    put("[SINE]\nSTEPS=77\n");
    ReadIniFile(panel, ini, "Sine");
    EXPECT_EQ(bar("tbSteps"), 77);
}

// Every stored control away from its default, texts that are awkward for an INI value.
void moveEverything(ControlPanel& panel) {
    // n numbers the table keys that have a control, so each control gets a different value. Keys
    // without a control are skipped.
    int n = 0;
    for (const KeyDef& def : keyTable()) {
        if (!def.control) continue;
        ++n;
        switch (panel.find(def.control)->kind()) {
            case ControlKind::TrackBar: {
                TrackBar& t = panel.trackBar(def.control);
                // The position wraps within the bar's range. For example, a bar from 0 to 200 at
                // n=30 gets 0 + 210 % 201 = 9.
                t.setPosition(t.min() + (n * 7) % (t.max() - t.min() + 1));
                break;
            }
            case ControlKind::List: {
                ListControl& l = panel.list(def.control);
                l.setItemIndex(n % static_cast<int>(l.items().size()));
                break;
            }
            case ControlKind::CheckBox:
                panel.checkBox(def.control).setChecked(n % 2 == 0);
                break;
            case ControlKind::Edit:
                // The three texts cycle: padding spaces, quotes, and ',' '=' ';', each of which an
                // INI writer or reader could trim or split on.
                panel.edit(def.control).setText(n % 3 == 0 ? " pad " : n % 3 == 1 ? "\"q\"" : "1,5=x;");
                break;
            default:
                break;
        }
    }
    // Radio buttons and cbWhite are set by hand because the table loop does not reach them the
    // same way.
    panel.radio("rbFollow").setChecked(true);
    panel.radio("rbUseBezierRotate").setChecked(true);
    panel.checkBox("cbWhite").setChecked(true);
    // Firing the grain change lets the panel derive whatever depends on the start grain now, so
    // the saved panel matches what a load would rebuild from the same file.
    panel.trackBar("tbGrainStart").fireChange();
}

// The first comparison covers every setting via settingsText. The second write must reproduce the
// first file byte for byte, so nothing drifts over a save and reload.
TEST_F(Settings, WhatIsWrittenReadsBackKeyForKey) {
    moveEverything(panel);
    WriteIniFile(panel, ini, "sine");
    const std::string first = contents();
    ControlPanel other;
    setupFormStyle(other, "sine");
    ReadIniFile(other, ini, "sine");
    EXPECT_EQ(settingsText(other, "sine"), settingsText(panel, "sine"));
    EXPECT_EQ(other.stepColorMultiplier, panel.list("cbStepColorMultiplier").itemIndex());
    WriteIniFile(other, ini, "sine");
    EXPECT_EQ(contents(), first);
}

// Only the [sine] keys the table owns are rewritten. The comment line, [other], unknownKey, the
// blank line before [tan] and [tan] itself stay. Missing table keys follow the existing steps
// line, and [start] is appended at the end.
TEST_F(Settings, SavingKeepsWhatItDoesNotOwn) {
    put("; my notes\n[other]\nfoo=bar\n[sine]\nunknownKey=1\nsteps=7\n\n[tan]\nsteps=9\n");
    panel.trackBar("tbSteps").setPosition(33);
    WriteIniFile(panel, ini, "sine");
    const std::string text = contents();
    EXPECT_EQ(text.rfind("; my notes\n[other]\nfoo=bar\n[sine]\nunknownKey=1\nsteps=33\namountStart=", 0),
              0u);
    EXPECT_NE(text.find("\n\n[tan]\nsteps=9\n[start]\nstyle=sine\n"), std::string::npos);
    // The existing file used "\n", and the save keeps that ending rather than adding "\r".
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// A file that did not exist is written with "\r\n" endings, [start] first and then the style
// section, with exactly what settingsText produces.
TEST_F(Settings, NewFileHoldsBothSectionsInTableOrder) {
    const std::string snapshot = dir.file("quillora20240305.ini");
    WriteIniFile(panel, snapshot, "tan");
    const std::string text = readTextFile(snapshot).value();
    EXPECT_EQ(text, settingsText(panel, "tan"));
    EXPECT_EQ(
        text.rfind(
            "[start]\r\nstyle=tan\r\nbezierSampling=30\r\npathShowDots=0\r\n[tan]\r\namountStart=500\r\n", 0),
        0u);
    // An empty edit is still written, as "key=" with nothing after it, so the key is present.
    EXPECT_NE(text.find("\r\npathLissajousDelta2=\r\n"), std::string::npos);
    const IniFile parsed = IniFile::parse(text);
    // Each table key must land in its own section: Start keys in [start] and all others in the
    // style section.
    for (const KeyDef& def : keyTable())
        EXPECT_TRUE(parsed.hasKey(def.section == KeySection::Start ? "start" : "tan", def.key)) << def.key;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 115);
    // Only the named file is written. The fixture's default file is still absent.
    EXPECT_EQ(contents(), "<missing>");
}

TEST_F(Settings, AReadOnlyFileIsReportedAndKept) {
    put("[sine]\nsteps=7\n");
    ::chmod(ini.c_str(), 0444);
    // With the file at 0444 the save must throw a WriteError whose text matches one built for the
    // same path and EACCES, and the file must stay as it was.
    try {
        WriteIniFile(panel, ini, "sine");
        ADD_FAILURE() << "the write went through";
    } catch (const WriteError& e) {
        EXPECT_STREQ(e.what(), WriteError(ini, EACCES).what());
    }
    EXPECT_EQ(contents(), "[sine]\nsteps=7\n");
    // Writing only the style name is refused the same way.
    EXPECT_THROW(WriteIniCurrentStyle(ini, "tan"), WriteError);
}

TEST_F(Settings, CurrentStyle) {
    // With no file the current style is "sine".
    EXPECT_EQ(ReadIniCurrentStyle(ini), "sine");
    put("[START]\nStyle=Sine\n");
    // The section and key match regardless of case, but the stored value comes back as written.
    EXPECT_EQ(ReadIniCurrentStyle(ini), "Sine");
    // Present but empty is a name, not a missing key.
    put("[start]\nstyle=\n");
    EXPECT_EQ(ReadIniCurrentStyle(ini), "");
    put("[start]\nbezierSampling=5\nstyle=line\n[line]\nsteps=4\n");
    // Only the style line changes in place. The other [start] key, the order and the [line]
    // section stay as they were.
    WriteIniCurrentStyle(ini, "tan");
    EXPECT_EQ(contents(), "[start]\nbezierSampling=5\nstyle=tan\n[line]\nsteps=4\n");
}

// An empty style name is used as a section name of its own: the save writes that section, so the
// [sine] steps of 7 stay untouched while the reload gets 33.
TEST_F(Settings, AnEmptyStyleNameKeepsItsOwnSection) {
    put("[start]\nstyle=\n[sine]\nsteps=7\n");
    panel.trackBar("tbSteps").setPosition(33);
    WriteIniFile(panel, ini, ReadIniCurrentStyle(ini));
    ControlPanel other;
    setupFormStyle(other, "");
    ReadIniFile(other, ini, ReadIniCurrentStyle(ini));
    EXPECT_EQ(other.trackBar("tbSteps").position(), 33);
    EXPECT_EQ(IniFile::parse(contents()).readInteger("sine", "steps", 0), 7);
}

struct NameCase {
    const char* program;
    const char* suffix;
    const char* expected;
};

class SettingsName : public ::testing::TestWithParam<NameCase> {};

// The program path's extension is swapped for the suffix plus ".ini", or these are added when
// there is no extension.
TEST_P(SettingsName, ReplacesTheExtension) {
    EXPECT_EQ(settingsFileName(GetParam().program, GetParam().suffix), GetParam().expected);
}

// A dot in a folder name is not an extension, and neither is a leading dot on the file name, so
// ".quillora" becomes ".quillora.ini". The suffix goes before ".ini", and relative paths work the
// same way.
INSTANTIATE_TEST_SUITE_P(Paths, SettingsName,
                         ::testing::Values(NameCase{"/opt/q/quillora.exe", "", "/opt/q/quillora.ini"},
                                           NameCase{"/opt/q/quillora", "", "/opt/q/quillora.ini"},
                                           NameCase{"/opt/q.d/quillora", "", "/opt/q.d/quillora.ini"},
                                           NameCase{"/opt/q/quillora", "2024-03-05",
                                                    "/opt/q/quillora2024-03-05.ini"},
                                           NameCase{"/opt/q/.quillora", "", "/opt/q/.quillora.ini"},
                                           NameCase{"quillora.bin", "", "quillora.ini"}));

}  // namespace
}  // namespace quill

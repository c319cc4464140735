// Controls set by name from text, as the renderer's --set does: every kind, the handlers'
// effects, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "panel/ControlText.h"
#include "settings/SettingNames.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

// Each test gets a fresh temporary folder, a FakeHost whose program path is "draw.exe" inside it,
// and a Studio built on that host. The members are constructed in declaration order, so dir must
// come before host (which calls dir.file) and host before studio (which takes it).
class SetControlTest : public ::testing::Test {
protected:
    // FormCreate runs in the constructor, and the folder holds no settings file, so every test
    // starts from the panel's first-start values.
    SetControlTest() : host(dir.file("draw.exe")), studio(host) { studio.FormCreate(); }
    ControlPanel& panel() { return studio.panel(); }
    // The result of find is dereferenced directly, so the name must be a control on the panel. For
    // lists the text read back is the item index, not the entry's text.
    std::string value(const char* name) { return valueText(*panel().find(name)); }
    TempDir dir;
    FakeHost host;
    Studio studio;
};

TEST_F(SetControlTest, EveryKindTakesItsValuesByNameOrKeyInAnyCase) {
    // name may be the control's own name in any case or a setting key (imagewidth reaches
    // cbImageWidth, color2 reaches cbNewColor); control is what is read back and expected is its
    // text.
    struct Row {
        const char* name;
        const char* value;
        const char* control;
        const char* expected;
    };
    // Trackbars read back the plain number ("+7" gives "7"). Boxes and radios take 0, 1, true or
    // false in any case and read back "1" or "0". A list takes an entry's text and reads back its
    // index, so "1920" reads "16" and "circle" reads "1". Edit fields keep the text exactly,
    // spaces included.
    const Row rows[] = {
        {"tbSteps", "20", "tbSteps", "20"},
        {"STEPS", "+7", "tbSteps", "7"},
        {"tbStartIota", "-540", "tbStartIota", "-540"},
        {"cb31", "1", "cb31", "1"},
        {"cb31", "FALSE", "cb31", "0"},
        {"color2", "false", "cbNewColor", "0"},
        {"rbFollow", "true", "rbFollow", "1"},
        {"comboEllipseWidth", "3", "comboEllipseWidth", "3"},
        {"imagewidth", "1920", "cbImageWidth", "16"},
        {"cbImageHeight", "2", "cbImageHeight", "2"},
        {"comboPathSelecter", "circle", "comboPathSelecter", "1"},
        {"eXstart", "-1.25", "eXstart", "-1.25"},
        {"pathHypotrochoidA", " 2 ", "editPathHypotrochoidA", " 2 "},
    };
    // All rows run on one studio in order, so the second cb31 row turns off what the first turned
    // on.
    for (const Row& r : rows) {
        studio.setControlFromText(r.name, r.value);
        EXPECT_EQ(value(r.control), r.expected) << r.name << "=" << r.value;
    }
}

// setControlFromText runs the control's change handler, so its side effects land on other controls
// as a user's edit would.
TEST_F(SetControlTest, HandlersRunAsForTheUsersChange) {
    // Grain pairing: the start drags the end along, a later end stands apart.
    studio.setControlFromText("tbGrainStart", "40");
    EXPECT_EQ(value("tbGrainEnd"), "40");
    // Setting the end on its own leaves the start where it was, so the drag runs only from start
    // to end.
    studio.setControlFromText("tbGrainEnd", "80");
    EXPECT_EQ(value("tbGrainStart"), "40");
    EXPECT_EQ(value("tbGrainEnd"), "80");
    // A lock box copies the start onto the end; then the pair moves together.
    studio.setControlFromText("tbStartRadius", "30");
    // Ticking the lock box copies 30 onto the end; from then on moving either end moves the other.
    studio.setControlFromText("cbRadius", "1");
    EXPECT_EQ(value("tbEndRadius"), "30");
    studio.setControlFromText("tbEndRadius", "90");
    EXPECT_EQ(value("tbStartRadius"), "90");
    // The radius label shows the position divided by 100 with two decimals: 90 gives "0.90".
    EXPECT_EQ(panel().label("labelStartRadius").caption(), "0.90");
    // A radio button unticks its group; a list choice runs the window's handler.
    studio.setControlFromText("rbUseBezier", "1");
    EXPECT_EQ(value("rbStraightPath"), "0");
    studio.setControlFromText("comboPathSelecter", "Lissajous");
    EXPECT_TRUE(panel().find("panelPathLissajous")->visible());
    EXPECT_FALSE(panel().find("panelPathHypotrochoid")->visible());
    // The key "stepcolormulti" reaches a list whose handler stores the choice in the panel's
    // stepColorMultiplier field.
    studio.setControlFromText("stepcolormulti", "7");
    EXPECT_EQ(panel().stepColorMultiplier, 7);
}

TEST_F(SetControlTest, RefusalsNameTheControlAndWhatItTakes) {
    struct Row {
        const char* name;
        const char* value;
        const char* says;
    };
    // tbSteps accepts 1 to 200 and whole numbers only. A misspelt name close to a settable one
    // gets a suggestion, which may be a setting key ("grainStart") rather than a control name.
    // TabControl1 and labelSteps are on the panel but cannot be set, so they are reported like any
    // unknown name.
    const Row rows[] = {
        {"tbSteps", "201", "tbSteps takes a whole number from 1 to 200, not '201'"},
        {"tbSteps", "0", "from 1 to 200"},
        {"tbSteps", "2.5", "not '2.5'"},
        {"tbSteps", "", "not ''"},
        {"cb31", "yes", "cb31 takes 0, 1, true or false, not 'yes'"},
        {"comboEllipseWidth", "9",
         "comboEllipseWidth takes an entry's text (0, 1, 2, 3, 4, 5, 6, 7, 8) or its index 0 to 8"},
        {"tbStep", "5", "unknown setting 'tbStep'; did you mean tbSteps?"},
        {"grainStrat", "5", "did you mean grainStart"},
        {"qqqqqqqq", "5", "unknown setting 'qqqqqqqq'"},
        {"TabControl1", "1", "unknown setting"},
        {"labelSteps", "1", "unknown setting"},
    };
    for (const Row& r : rows) {
        // The listing is captured before each attempt so that the check after it proves a refusal
        // changes nothing. The ADD_FAILURE line runs only if no SettingError was thrown.
        const std::string before = settingsListing(panel());
        try {
            studio.setControlFromText(r.name, r.value);
            ADD_FAILURE() << r.name << "=" << r.value << " was taken";
        } catch (const SettingError& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(settingsListing(panel()), before) << r.name;
    }
}

// Each listing line has five tab-separated fields: control, key ("-" when it has none), kind,
// accepted values, current value.
TEST_F(SetControlTest, TheListingHasOneParseableLinePerSetting) {
    // A value containing a tab and a backslash must come out escaped as \t and \\, otherwise the
    // count of four tabs per line would break.
    studio.setControlFromText("eXstart", "a\tb\\c");
    const std::string listing = settingsListing(panel());
    int lines = 0;
    // Splitting at each '\n' assumes every line ends with one, as the expected lines below do.
    // After the last line, end + 1 equals the size and the loop stops.
    for (std::size_t start = 0; start < listing.size();) {
        const std::size_t end = listing.find('\n', start);
        const std::string line = listing.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
        start = end + 1;
        ++lines;
    }
    int settable = 0;
    // isSettable gives a bool, which adds as 0 or 1, so this counts the settable controls.
    for (const Control* c : panel().controls()) settable += isSettable(*c);
    EXPECT_EQ(lines, settable);
    // The cbImageWidth fragment is matched only up to its first entries, because the list of
    // widths continues past them.
    for (const char* line :
         {"tbSteps\tsteps\ttrackbar\t1..200\t50\n", "cb31\t-\tcheckbox\t0/1\t0\n",
          "cbImageWidth\timageWidth\tlist\t400|500|", "eXstart\tpathXstart\tedit\ttext\ta\\tb\\\\c\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace quill

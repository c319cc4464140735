/*
 * Checks how the ControlPanel's controls drive one another: moving a track bar rewrites its label
 * in that bar's number format, lock boxes tie start and end bar pairs, colour bars fill a swatch
 * and pick its text grey, list choices set the multiplier fields, and the bulk routines
 * SetTrackBars and unTickStartEndCheckBoxes reset several controls at once. Each test builds a
 * fresh ControlPanel, so the design positions and captions are its starting state. The tests act
 * only through setters such as setPosition, setChecked and choose, and then read back captions,
 * positions and colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/ControlPanel.h"

namespace quill {
namespace {

// One row: the bar to move, the position to give it, the decimal separator to set, and the label
// whose caption must equal expected.
struct LabelCase {
    const char* bar;
    int position;
    char separator;
    const char* label;
    const char* expected;
};

class ValueLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ValueLabel, ShowsThePositionInItsFormat) {
    const LabelCase& c = GetParam();
    ControlPanel panel;
    // The separator is set before the move, so the caption the move writes already uses it.
    panel.setDecimalSeparator(c.separator);
    panel.trackBar(c.bar).setPosition(c.position);
    EXPECT_EQ(panel.label(c.label).caption(), c.expected);
}

// The rows show the formats. Some bars print a plain integer (-180 gives "-180"). Radius, amount
// and scale bars print hundredths with two decimals (40 gives "0.40"). Rocker bars print
// hundredths with trailing zeros dropped (150 with ',' gives "1,5", and 200 gives "2"). Stroke
// widths print thousandths the same way (5000 gives "5", and 50 gives "0.05").
INSTANTIATE_TEST_SUITE_P(
    Formats, ValueLabel,
    ::testing::Values(LabelCase{"tbSteps", 50, '.', "labelSteps", "50"},
                      LabelCase{"tbStartIota", -180, '.', "labelStartIota", "-180"},
                      LabelCase{"tbStartRadius", 40, '.', "labelStartRadius", "0.40"},
                      LabelCase{"tbEndRadius", 125, ',', "labelEndRadius", "1.25"},
                      LabelCase{"tbAmountEnd", 1000, '.', "labelAmountEnd", "10.00"},
                      LabelCase{"tbStartScale", 150, '.', "labelStartScale", "1.50"},
                      LabelCase{"tbRockerAmountStart", -25, '.', "labelRockerAmountStart", "-0.25"},
                      LabelCase{"tbRockerAmountStart", 150, ',', "labelRockerAmountStart", "1,5"},
                      LabelCase{"tbRockerAmountEnd", 200, '.', "labelRockerAmountEnd", "2"},
                      LabelCase{"tbSVGstrokeWidthStart", 5000, '.', "labelSVGstrokeWidthStart", "5"},
                      LabelCase{"tbSVGstrokeWidthEnd", 50, '.', "labelSVGstrokeWidthEnd", "0.05"},
                      LabelCase{"tbSVGstrokeWidthEnd", 1250, ',', "labelSVGstrokeWidthEnd", "1,25"},
                      LabelCase{"tbSVGfillOpacityStart", 40, '.', "labelSVGfillOpacityStart", "40"},
                      LabelCase{"tbAnimationRocker", -250, '.', "labelAnimationRocker", "-2.5"},
                      LabelCase{"tbAnimationFreqRocker", 7, '.', "labelAnimationFreqRocker", "7"},
                      LabelCase{"tbAnimationEndFreqSmooth", 4, '.', "labelAnimationEndFreqSmooth", "4"},
                      LabelCase{"tbBezierMouse", 31, '.', "labelBezierMouse", "31"},
                      LabelCase{"tbLissaDelta", 5, '.', "labelLissaDelta", "5"},
                      LabelCase{"tbOpacity", 99, '.', "labelOpacity", "99"},
                      LabelCase{"tbFrames", 12, '.', "labelFrames", "12"}));

// The frames bar also has its label row above ("12"); here the same move must reach the progress
// bar's maximum too.
TEST(ControlWiring, FramesAlsoSetTheProgressMaximum) {
    ControlPanel panel;
    panel.trackBar("tbFrames").setPosition(42);
    EXPECT_EQ(panel.progressBar("pbAnimationFrames").max(), 42);
}

// Every lock box with its pair, the pair apart at 10 and 20.
class LockBox : public ::testing::TestWithParam<std::vector<const char*>> {
protected:
    // The parameter is {check box, start bar, end bar}. Both bars are moved while the box is still
    // unticked, so they start apart and the copy made by the tick can be seen.
    void SetUp() override {
        box = &panel.checkBox(GetParam()[0]);
        start = &panel.trackBar(GetParam()[1]);
        end = &panel.trackBar(GetParam()[2]);
        start->setPosition(10);
        end->setPosition(20);
    }
    ControlPanel panel;
    CheckBox* box = nullptr;
    TrackBar* start = nullptr;
    TrackBar* end = nullptr;
};

// Trace: the tick copies start 10 onto end. After that, moving either bar drags the other (end to
// 25 pulls start to 25, and start to 12 pulls end to 12). Once the box is unticked, start goes to
// 14 and end stays at 12.
TEST_P(LockBox, TickingCopiesStartToEndAndThenTiesThePair) {
    box->setChecked(true);
    EXPECT_EQ(end->position(), 10);
    end->setPosition(25);
    EXPECT_EQ(start->position(), 25);
    start->setPosition(12);
    EXPECT_EQ(end->position(), 12);
    box->setChecked(false);
    start->setPosition(14);
    EXPECT_EQ(end->position(), 12);
}

// The box is never touched, so this relies on each lock box being unticked at design.
TEST_P(LockBox, UntickedPairMovesAlone) {
    start->setPosition(15);
    EXPECT_EQ(end->position(), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, LockBox,
    ::testing::Values(std::vector<const char*>{"cbRadius", "tbStartRadius", "tbEndRadius"},
                      std::vector<const char*>{"cbIota", "tbStartIota", "tbEndIota"},
                      std::vector<const char*>{"cbBumps", "tbStartBumps", "tbEndBumps"},
                      std::vector<const char*>{"cbDepth", "tbStartDepth", "tbEndDepth"},
                      std::vector<const char*>{"cbScale", "tbStartScale", "tbEndScale"}));

// End is at 90 before the tick. Locking copies start's 40 onto it, and the copied position reaches
// the end label as well. The later drag of start to 120 likewise rewrites start's label, so a
// linked move refreshes the moved bar's label.
TEST(ControlWiring, LockedRadiusLabelsFollowBothBars) {
    ControlPanel panel;
    panel.trackBar("tbStartRadius").setPosition(40);
    panel.trackBar("tbEndRadius").setPosition(90);
    panel.checkBox("cbRadius").setChecked(true);
    EXPECT_EQ(panel.trackBar("tbEndRadius").position(), 40);
    EXPECT_EQ(panel.label("labelStartRadius").caption(), "0.40");
    EXPECT_EQ(panel.label("labelEndRadius").caption(), "0.40");
    panel.trackBar("tbEndRadius").setPosition(120);
    EXPECT_EQ(panel.trackBar("tbStartRadius").position(), 120);
    EXPECT_EQ(panel.label("labelStartRadius").caption(), "1.20");
}

// The caption is overwritten by hand. If setting an unchanged position ran the handler, the label
// would go back to "0.50", from the design position 50.
TEST(ControlWiring, SameValueRunsNothing) {
    ControlPanel panel;
    panel.checkBox("cbRadius").setChecked(true);
    panel.label("labelStartRadius").setCaption("untouched");
    panel.trackBar("tbStartRadius").setPosition(panel.trackBar("tbStartRadius").position());
    EXPECT_EQ(panel.label("labelStartRadius").caption(), "untouched");
}

// This tie has no check box and runs one way only: the start grain drags the end grain and its
// label, while the end grain moves alone.
TEST(ControlWiring, GrainStartAlwaysCarriesTheEndGrain) {
    ControlPanel panel;
    panel.trackBar("tbGrainStart").setPosition(30);
    EXPECT_EQ(panel.trackBar("tbGrainEnd").position(), 30);
    EXPECT_EQ(panel.label("labelGrainEnd").caption(), "30");
    panel.trackBar("tbGrainEnd").setPosition(80);
    EXPECT_EQ(panel.trackBar("tbGrainStart").position(), 30);
}

// which selects the start bars only for the exact word "start". r, g and b are the bar positions,
// and text is the expected text colour.
struct SwatchCase {
    const char* which;
    int r, g, b;
    Rgb text;
};

class Swatch : public ::testing::TestWithParam<SwatchCase> {};

// The expected text is a grey of 255 minus the rounded mean of the three channels. For example,
// 255,0,0 has a mean of 85, which gives 170, and black gives white.
TEST_P(Swatch, FillsWithTheColourAndGreysTheTextAgainstIt) {
    const SwatchCase& c = GetParam();
    ControlPanel panel;
    // Any word other than the exact "start", including "End", selects the end bars and swatch.
    const std::string prefix = std::string(c.which) == "start" ? "tbStartMax" : "tbEndMax";
    panel.trackBar(prefix + "Red").setPosition(c.r);
    panel.trackBar(prefix + "Green").setPosition(c.g);
    panel.trackBar(prefix + "Blue").setPosition(c.b);
    const Label& swatch =
        panel.label(prefix == "tbStartMax" ? "labelStartColorSwatch" : "labelEndColorSwatch");
    // The fill is the three positions cast to bytes. The colour bars run from 0 to 255, so the
    // cast keeps the value.
    const Rgb fill{static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                   static_cast<std::uint8_t>(c.b)};
    EXPECT_EQ(swatch.background(), fill);
    EXPECT_EQ(swatch.textColor(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Colours, Swatch,
                         ::testing::Values(SwatchCase{"start", 255, 255, 255, {0, 0, 0}},
                                           SwatchCase{"start", 0, 0, 0, {255, 255, 255}},
                                           SwatchCase{"start", 255, 0, 0, {170, 170, 170}},
                                           SwatchCase{"End", 0, 0, 255, {170, 170, 170}},
                                           // 1 + 0 + 0 = 1, a third, rounds to 0
                                           SwatchCase{"End", 1, 0, 0, {255, 255, 255}},
                                           // (2 + 2 + 3) / 3 = 2.33 rounds to 2
                                           SwatchCase{"End", 2, 2, 3, {253, 253, 253}}));

// A fresh panel's start swatch has no background. It still has none after UpdateSwatch("Start"),
// so the capital S does not select the start swatch.
TEST(ControlWiring, UpdateSwatchTakesStartOnlyForTheExactWord) {
    ControlPanel panel;
    panel.trackBar("tbEndMaxRed").setPosition(0);
    panel.UpdateSwatch("Start");
    EXPECT_TRUE(panel.label("labelEndColorSwatch").hasBackground());
    EXPECT_FALSE(panel.label("labelStartColorSwatch").hasBackground());
}

// Choosing an entry runs the list's handler; moving the index by setItemIndex does not.
TEST(ControlWiring, MultiplierListsSetTheirMultiplierWhenChosen) {
    ControlPanel panel;
    panel.list("cbStepColorMultiplier").choose(5);
    panel.list("cbThetaColorMultiplier").choose(20);
    EXPECT_EQ(panel.stepColorMultiplier, 5);
    EXPECT_EQ(panel.thetaColorMultiplier, 20);
    panel.list("cbStepColorMultiplier").setItemIndex(7);  // the program: no handler
    EXPECT_EQ(panel.stepColorMultiplier, 5);
    // Typed text that is not a number leaves the multiplier at -1.
    panel.list("cbStepColorMultiplier").typeText("x");
    EXPECT_EQ(panel.stepColorMultiplier, -1);
}

TEST(ControlWiring, SetTrackBarsRefreshesLabelsInOrder) {
    ControlPanel panel;
    panel.trackBar("tbGrainEnd").setPosition(90);
    // The design captions differ from what the bars' positions format to (for example, labelSteps
    // is "2" while tbSteps is at 3, and labelOpacity is "255" while tbOpacity is at 10). So each
    // check below proves that the refresh wrote that label.
    panel.SetTrackBars();
    EXPECT_EQ(panel.label("labelSteps").caption(), "3");
    EXPECT_EQ(panel.label("labelStartRadius").caption(), "0.50");
    EXPECT_EQ(panel.label("labelEndRadius").caption(), "1.75");
    EXPECT_EQ(panel.label("labelStartMaxRed").caption(), "116");
    EXPECT_EQ(panel.label("labelLimitStart").caption(), "2");
    EXPECT_EQ(panel.label("labelOpacity").caption(), "10");
    EXPECT_EQ(panel.label("labelSVGstrokeWidthStart").caption(), "0.1");
    EXPECT_TRUE(panel.label("labelStartColorSwatch").hasBackground());
    // The end grain follows the start grain, which the refresh reaches first.
    EXPECT_EQ(panel.trackBar("tbGrainEnd").position(), 50);
    EXPECT_EQ(panel.label("labelGrainEnd").caption(), "50");
    // Bars outside the refresh keep their design captions.
    EXPECT_EQ(panel.label("labelPercentToComplete").caption(), "2");
    EXPECT_EQ(panel.label("labelRocks").caption(), "2");
}

// cbMoveRotation is ticked at design and is not ticked here, so the last check proves the routine
// clears it along with the five lock boxes.
TEST(ControlWiring, UnTickStartEndCheckBoxesClearsLocksAndUseBoth) {
    ControlPanel panel;
    for (const char* name : {"cbRadius", "cbIota", "cbBumps", "cbDepth", "cbScale"})
        panel.checkBox(name).setChecked(true);
    panel.unTickStartEndCheckBoxes();
    for (const char* name : {"cbRadius", "cbIota", "cbBumps", "cbDepth", "cbScale", "cbMoveRotation"})
        EXPECT_FALSE(panel.checkBox(name).checked()) << name;
}

}  // namespace
}  // namespace quill

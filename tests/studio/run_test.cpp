/*
 * Exercises the draw run that the Draw button starts in the Studio. A run takes one event pass per
 * step plus one, and FakeHost counts those passes. During the run the button reads "Stop", the
 * progress bar advances and the secret button is disabled; afterwards everything returns to idle.
 * A second click stops the run after its current step. Refused input leaves one message and a
 * white picture. Frame-batch mode ignores clicks and takes its endpoints from the frame values.
 * Clears and repeated runs all draw into the one bitmap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "output/Svg.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

// A Studio after start-up without a settings file: "Sine Wobble", 50 steps (N = 148),
// grain 10, "Draw each step?" ticked, a white 600 x 600 picture.
class RunTest : public ::testing::Test {
protected:
    RunTest() : host(dir.file("quillora")), studio(host) { studio.FormCreate(); }

    ControlPanel& panel() { return studio.panel(); }
    // This button's caption reads "Draw" when idle and "Stop" during a run.
    const std::string& caption() { return panel().button("btnByParameters").caption(); }
    // The secret button is disabled only while a run is going.
    bool secretEnabled() { return panel().button("btnSecretButton").enabled(); }
    int nonWhitePixels() {
        const auto& px = studio.canvas().bitmap.pixels;
        // Bytes are counted, not pixels, so one pixel may count more than once. Tests use the
        // count only as zero or for comparisons.
        return static_cast<int>(std::count_if(px.begin(), px.end(), [](std::uint8_t b) { return b != 255; }));
    }
    void expectIdle() {
        EXPECT_FALSE(studio.runState().running);
        EXPECT_EQ(caption(), "Draw");
        EXPECT_TRUE(secretEnabled());
        // The progress bar is back at 0 after a run.
        EXPECT_EQ(panel().progressBar("pbSteps").position(), 0);
    }
    // Every recorded vertex of polygon i (those still at the origin were never drawn).
    bool polygonDrawn(int i) {
        const kUlvexCurve& p = studio.svg().polygons.at(static_cast<std::size_t>(i));
        for (int j = 0; j < p.GetCount(); ++j)
            if (p.VertexX(j) != 0 || p.VertexY(j) != 0) return true;
        return false;
    }

    TempDir dir;
    FakeHost host;
    Studio studio;
};

TEST_F(RunTest, DrawClickDrawsThePictureAndReturnsToIdle) {
    ASSERT_EQ(nonWhitePixels(), 0);
    panel().label("StatusBar1").setCaption("Saved x");
    std::vector<std::string> captions;
    std::vector<int> progress;
    // Runs on every event pass and records the state seen mid-run.
    host.onEvents = [&] {
        captions.push_back(caption());
        progress.push_back(panel().progressBar("pbSteps").position());
        EXPECT_TRUE(studio.runState().running);
        EXPECT_FALSE(secretEnabled());
    };
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    EXPECT_GT(nonWhitePixels(), 0);
    // 149 passes for N = 148: one per step plus one.
    EXPECT_EQ(host.eventPasses, 149);
    EXPECT_EQ(captions.front(), "Stop");
    EXPECT_EQ(progress.front(), 1);
    EXPECT_EQ(progress.back(), 148);
    EXPECT_EQ(panel().progressBar("pbSteps").max(), 148);
    EXPECT_EQ(panel().label("StatusBar1").caption(), "");
    EXPECT_EQ(studio.svg().polygons.size(), 148u);
    // Each step records a polygon of 30 vertices.
    EXPECT_EQ(studio.svg().polygons.front().GetCount(), 30);
    EXPECT_TRUE(polygonDrawn(147));
    // A run writes the settings file.
    EXPECT_TRUE(std::filesystem::exists(dir.file("quillora.ini")));
    EXPECT_TRUE(host.messages.empty());
    expectIdle();
}

TEST_F(RunTest, ShownRowsCoverTheWholePictureFirstThenOnlyWhatChanged) {
    std::vector<std::pair<int, int>> shown;
    host.onEvents = [&] { shown.push_back(host.lastShownRows); };
    studio.DrawOrStop();
    // The first pass shows all 600 rows, 0..599.
    EXPECT_EQ(shown.front(), (std::pair<int, int>{0, 599}));  // a new bitmap after the resize
    const auto [first, last] = shown.at(10);
    EXPECT_GT(first, 0);
    EXPECT_LT(last, 599);
    // 151 shows: one at start-up, one per pass, one at the end.
    EXPECT_EQ(host.pictureShows, 1 + 149 + 1);  // start-up, every pass, the end
}

TEST_F(RunTest, SecondClickDuringTheRunStopsItAfterItsStep) {
    host.onEvents = [&] {
        // On the third pass the click stops the run. Idle state shows at once, while stopRequest
        // stays set for the loop.
        if (host.eventPasses == 3) {
            studio.DrawOrStop();
            EXPECT_EQ(caption(), "Draw");
            EXPECT_TRUE(secretEnabled());
            EXPECT_TRUE(studio.runState().stopRequest);
        }
    };
    studio.DrawOrStop();
    EXPECT_EQ(host.eventPasses, 3);
    // Steps 0..2 were drawn and step 3 was not, so the run ends after the step under way.
    EXPECT_TRUE(polygonDrawn(2));
    EXPECT_FALSE(polygonDrawn(3));
    expectIdle();
    // The next click starts a fresh run.
    host.onEvents = nullptr;
    studio.DrawOrStop();
    // A full run of 149 passes on top of the 3 from the stopped one.
    EXPECT_EQ(host.eventPasses, 3 + 149);
}

TEST_F(RunTest, RefusedRunsReturnToIdleWithTheMessage) {
    struct Row {
        const char* name;
        const char* field;
        const char* text;
        int style;
        int lissaDelta;
        const char* message;
    } rows[] = {
        // The box names the field under its sentence, as the Points tab captions it.
        {"path field", "eXstart", "1,5", 0, 2,
         "'1,5' is not a valid floating point value\nField: Path A, x (Points tab)"},
        {"rotate field", "editRotateYEnd", "", 0, 2,
         "'' is not a valid floating point value\nField: Rotate B, y (Points tab)"},
        {"path end field", "eXend", "12,5x", 0, 2,
         "'12,5x' is not a valid floating point value\nField: Path B, x (Points tab)"},
        {"Lissajous without delta", "eXstart", "-2", 5, 0, "Floating point division by zero"},
    };
    for (const Row& r : rows) {
        // Messages from the previous row are cleared so each row sees only its own.
        host.messages.clear();
        panel().edit(r.field).setText(r.text);
        // The change handler is not called, so no style switch alters the delta set on the next
        // line.
        panel().list("comboStyleSelector").setItemIndex(r.style);
        panel().trackBar("tbLissaDelta").setPosition(r.lissaDelta);
        EXPECT_FALSE(studio.guarded([&] { studio.DrawOrStop(); })) << r.name;
        EXPECT_EQ(host.messages, std::vector<std::string>{r.message}) << r.name;
        EXPECT_EQ(host.eventPasses, 0) << r.name;
        EXPECT_EQ(nonWhitePixels(), 0) << r.name;
        expectIdle();
        // The field is reset to a valid "0" so the next row fails only on its own field.
        panel().edit(r.field).setText("0");
    }
}

TEST_F(RunTest, ClickDuringTheFrameBatchStartsNothing) {
    studio.runState().frameBatch = true;
    const int repaints = host.repaints;
    studio.DrawOrStop();
    EXPECT_FALSE(studio.runState().running);
    EXPECT_EQ(host.eventPasses, 0);
    // A click ignored in frame-batch mode does not even repaint.
    EXPECT_EQ(host.repaints, repaints);
    // The SVG document still holds its single start-up polygon.
    EXPECT_EQ(studio.svg().polygons.size(), 1u);
}

TEST_F(RunTest, FrameBatchRunTakesItsEndpointsFromTheFrameValues) {
    studio.runState().frameBatch = true;
    // A bad field that the frame values make irrelevant, since the endpoints come from them.
    panel().edit("eXstart").setText("not a number");
    FrameValues& f = studio.frameValues();
    f.pathAx = f.pathBx = 5;            // far right of the picture
    f.radiusStart = f.radiusEnd = 0.5;  // plane units, not hundredths
    f.iotaStart = f.iotaEnd = 180;      // degrees: half a turn about the rotation centre (0, 0)
    f.smoothStart = f.smoothEnd = 2;
    panel().checkBox("cbWobbleRotation").setChecked(false);
    studio.newSvgDocument();
    // The parameters button is used because a DrawOrStop click is ignored in frame-batch mode.
    studio.btnByParametersClick();
    // The picture stays white, while the SVG document records the run.
    EXPECT_EQ(nonWhitePixels(), 0);
    // Vertex 0 of step 0 is (5.5, 0) before the turn.
    EXPECT_NEAR(studio.svg().polygons.front().VertexX(0), -5.5, 1e-12);
    // 5 + 0.5 = 5.5; turned by 180° about (0, 0), that point becomes (-5.5, 0).
    EXPECT_NEAR(studio.svg().polygons.front().VertexY(0), 0, 1e-12);
}

TEST_F(RunTest, ClearDuringTheRunWhitensAndTheRunGoesOn) {
    studio.DrawOrStop();
    // The byte count after one full run, for comparison below.
    const int full = nonWhitePixels();
    studio.btnClearClick();
    ASSERT_EQ(nonWhitePixels(), 0);
    host.onEvents = [&] {
        // eventPasses is not reset between runs, so 149 + 120 is pass 120 of the second run.
        if (host.eventPasses == 149 + 120) studio.btnClearClick();
    };
    studio.DrawOrStop();
    EXPECT_GT(nonWhitePixels(), 0);
    // Only the steps after the clear remain, so fewer bytes than a full run.
    EXPECT_LT(nonWhitePixels(), full);
    EXPECT_EQ(host.eventPasses, 2 * 149);
}

TEST_F(RunTest, TwoRunsDrawIntoTheSamePicture) {
    panel().trackBar("tbStartMaxRed").setPosition(0);
    // With these colour maxima at 0 and no new colour per run, both runs draw in the same colours.
    panel().trackBar("tbStartMaxGreen").setPosition(0);
    panel().trackBar("tbEndMaxRed").setPosition(0);
    panel().trackBar("tbEndMaxBlue").setPosition(0);
    panel().checkBox("cbNewColor").setChecked(false);
    studio.DrawOrStop();
    const std::vector<std::uint8_t> once = studio.canvas().bitmap.pixels;
    studio.DrawOrStop();
    const std::vector<std::uint8_t>& twice = studio.canvas().bitmap.pixels;
    int darker = 0, lighter = 0;
    for (std::size_t k = 0; k < once.size(); ++k) {
        // Each byte is compared between the first and second run.
        darker += twice[k] < once[k];
        lighter += twice[k] > once[k];
    }
    EXPECT_GT(darker, 0);
    // A second run only darkens the picture and never lightens it.
    EXPECT_EQ(lighter, 0);
}

TEST_F(RunTest, ACoordinateFarOutsideThePlaneIsReportedOncePerClick) {
    panel().edit("eXstart").setText("1e300");
    panel().edit("eXend").setText("1e300");
    // The handler still completes, but the out-of-range coordinate produces one message.
    EXPECT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("An error of type "), std::string::npos) << host.messages[0];
    expectIdle();
    EXPECT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    // The second click reports it again, so the message comes once per click.
    EXPECT_EQ(host.messages.size(), 2u);
}

}  // namespace
}  // namespace quill

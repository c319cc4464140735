// Live drawing in the core: a live run draws what Draw draws on a white picture, saves
// nothing and leaves the status line; Draw while Live is on starts on white; the watch says
// when what a run reads has changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "engine/Canvas.h"
#include "geometry/Curve.h"
#include "output/Svg.h"
#include "studio/Examples.h"
#include "studio/LiveDrawing.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

// Reads every byte of the file through its stream buffer.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every vertex of the document, as recorded.
std::vector<double> documentVertices(const kSVG& svg) {
    // Flattens the points of every polygon to x, y, x, y…, so two documents compare equal only
    // with the same vertices in the same order.
    std::vector<double> v;
    for (const kUlvexCurve& p : svg.polygons)
        for (const kCoord& c : p.points) v.insert(v.end(), {c.X, c.Y});
    return v;
}

struct Drawn {
    std::vector<std::uint8_t> pixels;
    std::vector<double> vertices;
};

// The shipped examples cover every style.
std::vector<ExampleRecipe> shippedExamples() {
    // `QUILL_SOURCE_DIR` is supplied at build time and points at the source tree.
    return listExamples(std::string(QUILL_SOURCE_DIR) + "/examples");
}

TEST(LiveRun, DrawsWhatDrawDrawsOnAWhitePictureForEveryStyle) {
    std::set<std::string> styles;
    for (const ExampleRecipe& example : shippedExamples()) {
        if (!example.path.empty()) continue;  // one example a style is enough
        SCOPED_TRACE(example.name);
        Drawn expected;
        {
            TempDir dir;
            FakeHost host(dir.file("quillora"));
            Studio studio(host);
            studio.FormCreate();
            openExample(studio, example);
            // Clear before Draw, so the expected picture is drawn on white.
            ASSERT_TRUE(studio.guarded([&] { studio.btnClearClick(); }));
            ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
            expected = {studio.canvas().bitmap.pixels, documentVertices(studio.svg())};
            styles.insert(studio.currentStyle());
        }
        TempDir dir;
        FakeHost host(dir.file("quillora"));
        Studio studio(host);
        studio.FormCreate();
        openExample(studio, example);
        // Something on the picture already, which the live run must not draw on.
        studio.canvas().store.fill(0);
        studio.panel().label(StatusBar1).setCaption("kept");
        const std::string settingsBefore = fileText(studio.settingsPath());
        // Sets the slider to its own value, which leaves the settings unchanged.
        studio.panel().trackBar(tbSteps).setPosition(studio.panel().trackBar(tbSteps).position());
        bool ran = false;
        // A live run matches Draw but leaves the status line, the settings file and the Draw
        // button as they were.
        ASSERT_TRUE(studio.guarded([&] { ran = studio.liveRun(); }));
        EXPECT_TRUE(ran);
        EXPECT_TRUE(studio.canvas().bitmap.pixels == expected.pixels);
        EXPECT_TRUE(documentVertices(studio.svg()) == expected.vertices);
        EXPECT_EQ(studio.pictureRecipe().run, RecipeRun::Complete);
        EXPECT_EQ(studio.panel().label(StatusBar1).caption(), "kept");
        EXPECT_EQ(fileText(studio.settingsPath()), settingsBefore);
        EXPECT_FALSE(studio.runState().running);
        EXPECT_EQ(studio.panel().button(btnByParameters).caption(), "Draw");

        // Draw while Live is on starts on white too, and saves as Draw does.
        studio.setLive(true);
        studio.canvas().store.fill(0);
        ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
        EXPECT_TRUE(studio.canvas().bitmap.pixels == expected.pixels);
        EXPECT_EQ(studio.pictureRecipe().run, RecipeRun::Complete);
    }
    // The shipped examples reached eight distinct styles.
    EXPECT_EQ(styles.size(), 8u);
}

TEST(LiveRun, StartsNothingDuringARunOrTheFrameBatch) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    int nested = 0;
    // `onEvents` runs while Draw processes events. Only its first call tries a live run, which
    // must refuse during the run; later calls do nothing.
    host.onEvents = [&] {
        if (nested++ == 0) {
            EXPECT_FALSE(studio.liveRun());
        }
    };
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    // Confirms that the hook ran at least once during Draw.
    EXPECT_GT(nested, 0);
    host.onEvents = nullptr;
    // The frame batch flag alone is enough to refuse a live run.
    studio.runState().frameBatch = true;
    EXPECT_FALSE(studio.liveRun());
}

TEST(LiveRun, AStopRequestEndsItAfterItsStep) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    // Forty steps at 100 percent. The stop is asked for on the third event pass, and the run ends
    // after that step with exactly three passes, an incomplete recipe and running cleared.
    studio.panel().trackBar(tbSteps).setPosition(40);
    studio.panel().trackBar(tbPercentToComplete).setPosition(100);
    int passes = 0;
    host.onEvents = [&] {
        if (++passes == 3) studio.runState().stopRequest = true;
    };
    ASSERT_TRUE(studio.guarded([&] { studio.liveRun(); }));
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(studio.pictureRecipe().run, RecipeRun::LastRunOnly);
    EXPECT_FALSE(studio.runState().running);
}

// A field that is not a number, or a Lissajous delta of 0, is said before the run.
TEST(LiveRun, NamesWhatKeepsARunFromStarting) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    // The default panel has nothing to report.
    EXPECT_EQ(liveRunProblem(studio), "");
    // "1,2,3" is not a number, and the message names the field as "Path B, y".
    studio.panel().edit(eYend).setText("1,2,3");
    EXPECT_NE(liveRunProblem(studio).find("Path B, y"), std::string::npos);
    studio.panel().edit(eYend).setText("0");
    // Choice 5 is the Lissajous style per the comment above.
    studio.panel().list(comboStyleSelector).choose(5);
    studio.comboStyleSelectorChange();
    // The range is widened so that a delta of 0 can be set.
    studio.panel().trackBar(tbLissaDelta).setRange(0, 20);
    studio.panel().trackBar(tbLissaDelta).setPosition(0);
    EXPECT_EQ(liveRunProblem(studio), "Floating point division by zero");
}

TEST(LiveWatch, SeesWhatARunReadsAndNothingElse) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    ControlPanel& panel = studio.panel();
    LiveWatch watch;
    // The first call has nothing to compare with, so it reports a change.
    EXPECT_TRUE(watch.changed(studio));  // a first look
    EXPECT_FALSE(watch.changed(studio));

    struct Case {
        const char* what;
        std::function<void()> change;
        bool redraws;
    };
    const Case cases[] = {
        {"a slider", [&] { panel.trackBar(tbStartRadius).setPosition(77); }, true},
        {"a hidden scale", [&] { panel.trackBar(tbStartScale).setPosition(150); }, true},
        {"a box read at every step",
         [&] { panel.checkBox(cb31).setChecked(!panel.checkBox(cb31).checked()); }, true},
        {"a radio", [&] { panel.radio(rbUseBezier).setChecked(true); }, true},
        {"a list", [&] { panel.list(comboEllipseWidth).choose(5); }, true},
        {"a multiplier", [&] { panel.list(cbStepColorMultiplier).choose(7); }, true},
        {"the size", [&] { panel.list(cbImageWidth).choose(3); }, true},
        {"an endpoint", [&] { panel.edit(eXstart).setText("-1.5"); }, true},
        {"a new path", [&] { studio.btnPathMakeCircleClick(); }, true},
        {"the SVG tab",
         [&] { panel.checkBox(cbSVGfillPolygons).setChecked(!panel.checkBox(cbSVGfillPolygons).checked()); },
         false},
        {"the shown steps",
         [&] { panel.checkBox(cbDrawEachStep).setChecked(!panel.checkBox(cbDrawEachStep).checked()); },
         false},
        {"a generator field", [&] { panel.edit(editPathCircleBumps).setText("9"); }, false},
        {"the tabs", [&] { panel.list(TabControl1).choose(2); }, false},
        {"the status line", [&] { panel.label(StatusBar1).setCaption("hello"); }, false},
    };
    // Each change is reported as its case expects. The second call is false, because each call
    // records what it has seen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(watch.changed(studio), c.redraws);
        EXPECT_FALSE(watch.changed(studio));
    }

    // A field being typed into counts once its typing is committed.
    panel.edit(eYstart).setText("0.");
    // Naming the field being typed into leaves its edits out, whether partial or complete.
    EXPECT_FALSE(watch.changed(studio, "eYstart"));
    panel.edit(eYstart).setText("0.5");
    EXPECT_FALSE(watch.changed(studio, "eYstart"));
    // A call that names no field sees the committed edit.
    EXPECT_TRUE(watch.changed(studio));
    // Every control the watch reads is a control the run reads, and the panel has it.
    for (const AnyControlName& name : liveRunControls()) EXPECT_NE(panel.find(name.view()), nullptr);
}

}  // namespace
}  // namespace quill

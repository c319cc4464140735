// Opening an example recipe: the example's style, its settings and path, and the user's
// own settings of that style kept in a snapshot file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/Errors.h"
#include "engine/Canvas.h"
#include "geometry/Curve.h"
#include "settings/SettingsFile.h"
#include "studio/Examples.h"
#include "studio/Studio.h"
#include "studio/UndoStack.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

TEST(OpenExample, SwitchesLoadsKeepsTheUserSectionAndUndoes) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    ControlPanel& panel = studio.panel();
    // The user's own "tan" settings, stored by a switch there and back.
    panel.list("comboStyleSelector").choose(1);
    studio.comboStyleSelectorChange();
    panel.trackBar("tbSteps").setPosition(33);
    panel.list("comboStyleSelector").choose(0);
    studio.comboStyleSelectorChange();
    panel.trackBar("tbSteps").setPosition(44);

    std::filesystem::create_directory(dir.file("examples"));
    std::ofstream(dir.file("examples/spikes.ini"))
        << "; a test recipe\n[start]\nstyle=tan\n[tan]\nsteps=150\ngrainStart=120\n";
    std::ofstream(dir.file("examples/spikes.curve")) << "0.5\n0\n-0.5\n0.25\n1\n1\n";
    std::ofstream(dir.file("examples/plain.ini")) << "[start]\nstyle=line\n";
    EXPECT_EQ(exampleFolder(studio), dir.file("examples"));
    const auto examples = listExamples(exampleFolder(studio));
    ASSERT_EQ(examples.size(), 2u);
    EXPECT_EQ(examples[0].name, "plain");
    EXPECT_EQ(examples[0].path, "");
    ASSERT_EQ(examples[1].name, "spikes");

    UndoStack stack;
    stack.begin(studio);
    const std::string snapshot = openExample(studio, examples[1]);
    stack.end(studio, "Open example");

    EXPECT_EQ(studio.currentStyle(), "tan");
    EXPECT_EQ(panel.trackBar("tbSteps").position(), 150);
    EXPECT_EQ(panel.trackBar("tbGrainStart").position(), 120);
    EXPECT_EQ(studio.CurrentPath().GetLength(), 3);
    EXPECT_NE(panel.label("StatusBar1").caption().find(snapshot), std::string::npos);
    EXPECT_EQ(snapshot, dir.file("quillora_before/20240305_14_07_09__042_tan_example_spikes.ini"));
    // The snapshot holds the user's tan section; the sine section they left was saved.
    {
        Studio other(host);
        ReadIniFile(other.panel(), snapshot, "tan");
        EXPECT_EQ(other.panel().trackBar("tbSteps").position(), 33);
        ReadIniFile(other.panel(), studio.settingsPath(), "sine");
        EXPECT_EQ(other.panel().trackBar("tbSteps").position(), 44);
    }
    // A second opening keeps its own snapshot.
    EXPECT_EQ(openExample(studio, examples[1]),
              dir.file("quillora_before/20240305_14_07_09__042-2_tan_example_spikes.ini"));

    stack.undo(studio);
    EXPECT_EQ(studio.currentStyle(), "sine");
    EXPECT_EQ(panel.trackBar("tbSteps").position(), 44);
    EXPECT_EQ(studio.CurrentPath().GetLength(), 0);
}

// An example opens on a fresh white picture of its own size, whatever was drawn before, so
// that Draw makes the example's picture and its recipe is complete.
TEST(OpenExample, OpensOnAFreshWhitePicture) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    ControlPanel& panel = studio.panel();
    std::filesystem::create_directory(dir.file("examples"));
    std::ofstream(dir.file("examples/small.ini")) << "[start]\nstyle=line\n[line]\nsteps=7\nimageWidth=0\n";
    const ExampleRecipe example = listExamples(dir.file("examples")).at(0);

    // The picture of a fresh start that opens the example and draws.
    Bitmap expected;
    {
        TempDir otherDir;
        FakeHost otherHost(otherDir.file("quillora"));
        Studio fresh(otherHost);
        fresh.FormCreate();
        openExample(fresh, example);
        ASSERT_TRUE(fresh.guarded([&] { fresh.DrawOrStop(); }));
        expected = fresh.canvas().bitmap;
    }

    panel.trackBar("tbSteps").setPosition(5);
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    openExample(studio, example);
    const Bitmap& shown = studio.canvas().bitmap;
    EXPECT_EQ(shown.width, 400);
    EXPECT_EQ(shown.height, 600);
    EXPECT_TRUE(
        std::all_of(shown.pixels.begin(), shown.pixels.end(), [](std::uint8_t b) { return b == 255; }));
    EXPECT_EQ(studio.pictureRecipe().run, RecipeRun::None);
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    EXPECT_EQ(studio.pictureRecipe().run, RecipeRun::Complete);
    EXPECT_TRUE(studio.canvas().bitmap.pixels == expected.pixels);
}

TEST(OpenExample, RefusesAnUnknownStyle) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    std::ofstream(dir.file("odd.ini")) << "[start]\nstyle=nothing\n";
    EXPECT_THROW(openExample(studio, {"odd", dir.file("odd.ini"), ""}), QuillError);
    EXPECT_EQ(studio.currentStyle(), "sine");
}

}  // namespace
}  // namespace quill

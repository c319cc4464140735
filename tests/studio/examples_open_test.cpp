// Opening an example recipe: the example's style, its settings and path, and the user's
// own settings of that style kept in a snapshot file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Errors.h"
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
    std::ofstream(dir.file("examples/spikes.ini")) << "; a test recipe\n[start]\nstyle=tan\n[tan]\nsteps=150\ngrainStart=120\n";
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

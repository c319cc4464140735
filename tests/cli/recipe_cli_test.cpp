// A picture's recipe given back to the renderer (--settings picture.png) restores every
// control with the value and range it was drawn with, and draws the same file again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"
#include "panel/ControlPanel.h"
#include "settings/KeyTable.h"
#include "settings/Styles.h"
#include "studio/Studio.h"

namespace quill::test {
namespace {

struct EndCase {
    int style;
    bool high;
    bool startUp;  // the settings file names the style; else --style switches to it
};

std::string styleName(int style) {
    return styleList()[static_cast<std::size_t>(style)].internal;
}

// --set for every track bar and list the settings file holds, at one end of the range the
// renderer gives it (the picture size left alone; "Lissajous" draws with delta 1 at least).
std::vector<std::string> setEveryControlAtAnEnd(const EndCase& c, const std::string& settings) {
    TempDir dir;
    std::ofstream(dir.file("quillora.ini")) << std::ifstream(settings).rdbuf();
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    if (!c.startUp) {
        studio.panel().list("comboStyleSelector").choose(c.style);
        studio.comboStyleSelectorChange();
    }
    std::vector<std::string> args;
    for (const KeyDef& key : keyTable()) {
        if (!key.control) continue;
        const std::string name = key.control;
        const Control* control = studio.panel().find(name);
        std::string value;
        if (control->kind() == ControlKind::TrackBar) {
            const auto& bar = static_cast<const TrackBar&>(*control);
            int at = c.high ? bar.max() : bar.min();
            if (name == "tbLissaDelta" && styleName(c.style) == "lissajous") at = std::max(at, 1);
            value = std::to_string(at);
        } else if (control->kind() == ControlKind::List && name != "cbImageWidth" &&
                   name != "cbImageHeight") {
            const auto& list = static_cast<const ListControl&>(*control);
            value = list.items()[c.high ? list.items().size() - 1 : 0];
        } else {
            continue;
        }
        args.insert(args.end(), {"--set", name + "=" + value});
    }
    return args;
}

class RendererRecipeAtTheEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(RendererRecipeAtTheEnds, EveryValueAndRangeComesBackAndTheFileIsTheSame) {
    const EndCase c = GetParam();
    TempDir dir;
    const std::string settings = dir.file("start.ini");
    std::ofstream(settings) << "[start]\r\nstyle=" << (c.startUp ? styleName(c.style) : "sine") << "\r\n";
    std::vector<std::string> args{"--settings", settings, "--list-settings", "--png", dir.file("made.png")};
    if (!c.startUp) args.insert(args.end(), {"--style", styleName(c.style)});
    const std::vector<std::string> sets = setEveryControlAtAnEnd(c, settings);
    args.insert(args.end(), sets.begin(), sets.end());
    const RunResult made = runRenderer(args);
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const RunResult again =
        runRenderer({"--settings", dir.file("made.png"), "--list-settings", "--png", dir.file("again.png")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err, "");        // the recipe is complete
    EXPECT_EQ(again.out, made.out);  // every control's value and range
    EXPECT_TRUE(slurp(dir.file("again.png")) == slurp(dir.file("made.png")));
}

std::vector<EndCase> endCases() {
    std::vector<EndCase> cases;
    for (int style = 0; style < 8; ++style)
        for (bool startUp : {true, false})
            for (bool high : {false, true}) cases.push_back({style, high, startUp});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, RendererRecipeAtTheEnds, ::testing::ValuesIn(endCases()),
                         [](const auto& info) {
                             return styleName(info.param.style) +
                                    (info.param.startUp ? "_atStartUp_" : "_switchedTo_") +
                                    (info.param.high ? "high" : "low");
                         });

}  // namespace
}  // namespace quill::test

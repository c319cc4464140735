// The controls of the size, scale and limit dialog can each be set from the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli_support.h"

namespace quill::test {
namespace {

TEST(HiddenControls, EachCanBeSetWithSet) {
    // The stored value need not be the one set: cbImageWidth=800 is dumped as imageWidth=4.
    const struct {
        const char* set;
        const char* stored;
    } cases[] = {
        {"cbImageWidth=800", "imageWidth=4"},
        {"cbImageHeight=700", "imageHeight=3"},
        {"tbStartScale=300", "startScale=300"},
        {"tbEndScale=250", "endScale=250"},
        {"cbScale=1", "fixScale=1"},
        {"tbLimitStart=4", "limitStart=4"},
        {"tbLimitEnd=5", "limitEnd=5"},
        {"tbGrainEnd=30", "grainEnd=30"},
    };
    TempDir dir;
    const std::string ini = dir.file("my.ini");
    // Only the style is given, so every dumped value other than the one set comes from defaults.
    std::ofstream(ini) << "[start]\nstyle=sine\n";
    for (const auto& c : cases) {
        const RunResult r = runRenderer({"--settings", ini, "--set", c.set, "--dump-settings"});
        ASSERT_EQ(r.exitCode, 0) << c.set << ": " << r.err;
        std::string out = r.out;
        // Carriage returns are dropped so CRLF output still matches. The search then wants
        // newlines on both sides, so limitStart=4 cannot match inside limitStart=40.
        std::erase(out, '\r');
        EXPECT_NE(out.find(std::string("\n") + c.stored + "\n"), std::string::npos) << c.set << "\n" << out;
    }
}

}  // namespace
}  // namespace quill::test

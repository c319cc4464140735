// Inputs beyond the program's limits are refused at once, saying the limit; messages quote
// what they were given cut short, so that no input makes a message of its own size.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

const char* const kSettings =
    "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=2\r\nimageWidth=0\r\nimageHeight=0\r\n";

TEST(RenderLimits, ASettingsFileOverSixteenMegabytesIsRefused) {
    TempDir dir;
    const std::string ini = dir.file("big.ini");
    std::ofstream(ini, std::ios::binary) << kSettings;
    fs::resize_file(ini, (std::size_t{16} << 20) + 1);
    const RunResult r = runRenderer({"--settings", ini, "--png", dir.file("out.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quillora-render: The settings file '" + ini +
                         "' is larger than 16 MB, the most a settings file may be\n");
    EXPECT_FALSE(fs::exists(dir.file("out.png")));
}

// A terabyte, sparse: refused from its size, never read (nor held whole to see whether it
// is a picture).
TEST(RenderLimits, ASettingsFileFarTooLargeIsRefusedUnread) {
    TempDir dir;
    const std::string ini = dir.file("huge.ini");
    std::ofstream(ini, std::ios::binary) << kSettings;
    fs::resize_file(ini, std::uintmax_t{1} << 40);
    const RunResult r = runRenderer({"--settings", ini, "--png", dir.file("out.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quillora-render: The settings file '" + ini +
                         "' is larger than 16 MB, the most a settings file may be\n");
    EXPECT_FALSE(fs::exists(dir.file("out.png")));
}

// Each refusal quotes its input cut after 200 bytes.
TEST(RenderLimits, LongInputsAreCutInMessages) {
    TempDir dir;
    const std::string ini = dir.file("s.ini");
    std::ofstream(ini, std::ios::binary) << kSettings;
    const std::string png = dir.file("out.png");
    const std::string longText(100000, 'x'), longNumber(100000, '9'), longName(3000, 'y');
    const struct {
        std::vector<std::string> args;
        std::string says;
    } rows[] = {
        {{"--settings", ini, "--set", "eXstart=" + longText, "--png", png},
         "'" + std::string(200, 'x') + "...'"},
        {{"--settings", ini, "--set", "tbSteps=" + longNumber, "--png", png},
         "--set tbSteps=" + std::string(192, '9') + "...: tbSteps takes a whole number from 1 to 200, not '" +
             std::string(200, '9') + "...'"},
        {{"--settings", longName, "--png", png}, "'" + std::string(200, 'y') + "...'"},
        {{"--settings", ini, "--frames", "--out", dir.file(longName)},
         "'" + dir.file(std::string(200 - dir.file("").size(), 'y')) + "...'"},
    };
    for (const auto& row : rows) {
        const RunResult r = runRenderer(row.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err.substr(0, 600);
        EXPECT_LT(r.err.size(), 700u) << r.err.substr(0, 600);
    }
}

}  // namespace
}  // namespace quill::test

// quillora-render --randomise: the window's values for a seed and style, before every --set;
// --sweep randomise=FROM:TO:COUNT gives each picture its own seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_support.h"
#include "output/PngFile.h"
#include "settings/SettingsFile.h"
#include "studio/Randomise.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

// Writes a settings file whose [start] section names only the style. Every call writes to the same
// s.ini in dir, so each call replaces the file the previous one wrote. Binary mode keeps the "\n"
// endings exactly as written.
std::string styleFile(const TempDir& dir, const std::string& style) {
    const std::string ini = dir.file("s.ini");
    std::ofstream(ini, std::ios::binary) << "[start]\nstyle=" << style << "\n";
    return ini;
}

// The settings text a studio holds after the randomise of a seed: what the window gives.
std::string windowSettings(const std::string& ini, const std::string& style, std::uint64_t seed) {
    TempDir dir;
    // The studio gets a fresh folder whose quillora.ini is the test's settings file. FormCreate
    // then starts from the same file the renderer loads with --settings.
    fs::copy_file(ini, dir.file("quillora.ini"));
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    // Checks that the studio really opened on the style the file names. Without this, a mismatch
    // below could come from comparing against another style's values.
    EXPECT_EQ(studio.currentStyle(), style);
    randomiseControls(studio, seed, RandomiseWhat::ShapeAndColour);
    // This is the text --dump-settings prints, so the renderer's output is compared with it byte
    // for byte.
    return settingsText(studio.panel(), studio.currentStyle());
}

TEST(RenderRandomise, SetsTheWindowsValuesBeforeEverySet) {
    TempDir dir;
    for (const std::string style : {"sine", "lissajous", "vondu1383"}) {
        SCOPED_TRACE(style);
        const std::string ini = styleFile(dir, style);
        // --dump-settings prints the settings instead of drawing, so the seed's effect shows as
        // text.
        const RunResult r = runRenderer({"--settings", ini, "--randomise", "4242", "--dump-settings"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, windowSettings(ini, style, 4242));
        // --set after it wins, wherever it stands on the line.
        const RunResult set =
            runRenderer({"--settings", ini, "--set", "steps=7", "--randomise", "4242", "--dump-settings"});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        // Lines end in "\r\n". The leading "\n" belongs to the line before, so only a whole line
        // steps=7 matches, not steps=70 or a longer key. The --set stands before --randomise on
        // the line and still wins.
        EXPECT_NE(set.out.find("\nsteps=7\r\n"), std::string::npos);
        // The output differs from the randomise alone, so steps=7 was not merely the value seed
        // 4242 happened to give.
        EXPECT_NE(set.out, r.out);
    }
    const std::string ini = styleFile(dir, "tan");
    // --randomise-colours changes only the colours.
    const RunResult colours = runRenderer({"--settings", ini, "--randomise-colours", "9", "--dump-settings"});
    const RunResult plain = runRenderer({"--settings", ini, "--dump-settings"});
    ASSERT_EQ(colours.exitCode, 0) << colours.err;
    EXPECT_NE(colours.out, plain.out);
    // steps is still 50, so the shape is untouched while the text as a whole differs from the
    // plain run.
    EXPECT_NE(colours.out.find("\nsteps=50\r\n"), std::string::npos);  // the shape stays
}

// The settings text after the sets (key, value) given, in that order with the randomise.
std::string windowSettingsAround(const std::string& ini, std::uint64_t seed,
                                 const std::vector<std::pair<std::string, std::string>>& sets,
                                 bool setsFirst) {
    TempDir dir;
    fs::copy_file(ini, dir.file("quillora.ini"));
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    const auto set = [&] {
        for (const auto& [key, value] : sets) studio.setControlFromText(key, value);
    };
    // With setsFirst the randomise runs on the set values (here the scales), so what it fits
    // follows them. The set() after it puts back any value the randomise overwrote.
    if (setsFirst) set();
    randomiseControls(studio, seed, RandomiseWhat::ShapeAndColour);
    set();
    return settingsText(studio.panel(), studio.currentStyle());
}

TEST(RenderRandomise, FitsToTheScaleAndPathOfTheCommandLine) {
    // Randomise fits the radii to the picture's room: the renderer's room is the one its
    // command line gives, as the window's is the one it shows.
    TempDir dir;
    const std::string ini = styleFile(dir, "line");
    const std::vector<std::pair<std::string, std::string>> sets = {{"startScale", "120"},
                                                                   {"endScale", "120"}};
    // --randomise 3 comes before the two --set options on the line. The renderer still matches the
    // setsFirst window, so it applies the sets before the randomise as well as after.
    const RunResult r = runRenderer({"--settings", ini, "--randomise", "3", "--set", "startScale=120",
                                     "--set", "endScale=120", "--dump-settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, windowSettingsAround(ini, 3, sets, true));
    // The setsFirst=false window fits to the stored scale. Differing from it shows the renderer
    // fitted to 120.
    EXPECT_NE(r.out, windowSettingsAround(ini, 3, sets, false));  // fitted to the stored scale instead
}

TEST(RenderRandomise, RefusesWhatIsNotASeed) {
    TempDir dir;
    const std::string ini = styleFile(dir, "sine");
    // "-3" is negative, "seven" is not a number, and 18446744073709551616 is 2^64, one past the
    // largest std::uint64_t.
    for (const char* bad : {"-3", "seven", "18446744073709551616"}) {
        const RunResult r = runRenderer({"--settings", ini, "--randomise", bad, "--dump-settings"});
        // Exit code 2 marks a bad command line, as in the renderer's other argument errors.
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--randomise takes a whole number"), std::string::npos) << r.err;
    }
    // A fixed --randomise and a sweep over randomise would both set the seed, so the pair is
    // refused as a bad command line.
    const RunResult both = runRenderer({"--settings", ini, "--randomise", "1", "--sweep", "randomise=1:3:3",
                                        "--out", dir.file("sweep"), "--sweep-commands"});
    EXPECT_EQ(both.exitCode, 2);
}

TEST(RenderRandomise, ASweepOfSeedsIsAContactSheetOfSurprises) {
    TempDir dir;
    const std::string ini = dir.file("small.ini");
    // Index 0 picks the first entry of each size list, which keeps the sweep's pictures quick to
    // draw.
    std::ofstream(ini) << "[start]\nstyle=sine\n[sine]\nimageWidth=0\nimageHeight=0\n";
    // --sweep-commands prints one command line per picture instead of drawing. 1:100:100 gives
    // seeds 1 to 100, which the 100 newlines check.
    const RunResult commands = runRenderer({"--settings", ini, "--sweep", "randomise=1:100:100", "--out",
                                            dir.file("sheet"), "--sweep-commands"});
    ASSERT_EQ(commands.exitCode, 0) << commands.err;
    EXPECT_EQ(std::count(commands.out.begin(), commands.out.end(), '\n'), 100);
    // The command for seed 37 passes --randomise 37 and names its picture KEY=VALUE.png under the
    // out folder.
    EXPECT_NE(commands.out.find(" --randomise 37 --png " + dir.file("sheet") +
                                "/randomise=37.png --replace-links --quiet"),
              std::string::npos)
        << commands.out.substr(0, 400);

    const RunResult drawn =
        runRenderer({"--settings", ini, "--sweep", "Randomise=5:7:3", "--out", dir.file("few"), "--quiet"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    for (const char* seed : {"5", "6", "7"}) {
        const std::string picture = dir.file(std::string("few/randomise=") + seed + ".png");
        ASSERT_TRUE(fs::exists(picture)) << picture;
        // Each the picture of that seed drawn alone.
        const std::string alone = dir.file(std::string("alone") + seed + ".png");
        ASSERT_EQ(
            runRenderer({"--settings", ini, "--randomise", seed, "--threads", "1", "--png", alone}).exitCode,
            0);
        EXPECT_EQ(readPng(picture).pixels, readPng(alone).pixels) << seed;
    }
    // The sweep's index.html contact sheet refers to the middle seed's picture.
    EXPECT_NE(slurp(dir.file("few/index.html")).find("randomise=6"), std::string::npos);
}

}  // namespace
}  // namespace quill::test

// What the renderer writes and what it never touches: the user's settings file, temporary
// files, its work folder, and the files under the names asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

std::string put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

// The window's settings file, beside the output folder's files, read-only: every command
// leaves it byte for byte, and no run leaves a temporary file or its work folder behind.
TEST(RendererFiles, TheSettingsFileIsOnlyEverRead) {
    TempDir dir, tmp;
    const std::string text =
        "; my notes\r\n[start]\r\nstyle=sine\r\n[mine]\r\nkeep=this\r\n[sine]\r\nsteps=10\r\n"
        "AnimationNumberOfFrames=2\r\n";
    const std::string ini = put(dir.file("quillora.ini"), text);
    ::chmod(ini.c_str(), 0444);
    const std::vector<std::vector<std::string>> commands = {
        {"--frames", "--out", dir.path().string()},
        {"--save", "--out", dir.path().string()},
        {"--svg", dir.file("a.svg")},
        {"--png", dir.file("a.png")},
        {"--style", "tan", "--dump-settings"},
    };
    for (std::vector<std::string> args : commands) {
        args.insert(args.begin(), {"--settings", ini});
        const RunResult r = runRenderer(args, {{"TMPDIR", tmp.path().string()}});
        EXPECT_EQ(r.exitCode, 0) << args[2] << ": " << r.err;
        EXPECT_EQ(slurp(ini), text) << args[2];
        EXPECT_TRUE(namesIn(tmp.path().string()).empty()) << args[2];
        for (const std::string& name : namesIn(dir.path().string()))
            EXPECT_NE(name[0], '.') << args[2] << " left " << name;
    }
}

TEST(RendererFiles, AFolderUnderTheOutputNameIsADirectory) {
    TempDir dir;
    const std::string ini = put(dir.file("my.ini"), "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=10\r\n");
    fs::create_directory(dir.file("D"));
    fs::create_directory(dir.file("D.svg"));
    for (const auto& args :
         {std::vector<std::string>{"--png", dir.file("D")}, {"--svg", dir.file("D.svg")}}) {
        std::vector<std::string> all = {"--settings", ini};
        all.insert(all.end(), args.begin(), args.end());
        const RunResult r = runRenderer(all);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_NE(r.err.find("Is a directory"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Success"), std::string::npos) << r.err;
    }
}

TEST(RendererFiles, AnUnknownStyleInTheSettingsFileIsAFailure) {
    TempDir dir;
    const std::string ini = put(dir.file("my.ini"), "[start]\r\nstyle=nosuch\r\n");
    const RunResult r = runRenderer({"--settings", ini, "--png", dir.file("a.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the settings file names the style 'nosuch'"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.file("a.png")));
    // Naming a style on the command line picks a known one.
    EXPECT_EQ(runRenderer({"--settings", ini, "--style", "sine", "--dump-settings"}).exitCode, 0);
}

// A hand-edited style name in another letter case is that style, picture for picture.
TEST(RendererFiles, AStyleNameInAnyLetterCaseIsThatStyle) {
    TempDir dir;
    const std::string body = "\r\n[tan]\r\nsteps=9\r\n";
    const std::string lower = put(dir.file("lower.ini"), "[start]\r\nstyle=tan" + body);
    const std::string upper = put(dir.file("upper.ini"), "[start]\r\nstyle=TAN" + body);
    ASSERT_EQ(runRenderer({"--settings", lower, "--png", dir.file("a.png")}).exitCode, 0);
    const RunResult r = runRenderer({"--settings", upper, "--png", dir.file("b.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(dir.file("a.png")), slurp(dir.file("b.png")));
}

// A path file's text reaches the terminal with its control characters escaped.
TEST(RendererFiles, OutsideTextIsEscapedOnTheTerminal) {
    TempDir dir;
    const std::string ini = put(dir.file("my.ini"), "[start]\r\nstyle=sine\r\n");
    const std::string curve = put(dir.file("bad.curve"), "\x1b]0;title\x07<b>red</b>\x1b[31m\r\n1\r\n");
    const RunResult r = runRenderer({"--settings", ini, "--path", curve, "--png", dir.file("a.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\\x1b]0;title\\x07<b>red</b>\\x1b[31m"), std::string::npos) << r.err;
    // The file is named as the user knows it, not as the run's copy.
    EXPECT_NE(r.err.find("File: " + curve + ", line 1\n"), std::string::npos) << r.err;

    const RunResult u = runRenderer({std::string("--\x1b[2J") + std::string(500, 'x')});
    EXPECT_EQ(u.exitCode, 2);
    EXPECT_NE(u.err.find("'--\\x1b[2J" + std::string(194, 'x') + "...'"), std::string::npos) << u.err;
}

// Links planted where a temporary file might go are never written through.
TEST(RendererFiles, APlantedLinkIsNotFollowed) {
    TempDir dir;
    const std::string ini = put(dir.file("my.ini"), "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=10\r\n");
    const std::string victim = put(dir.file("victim"), "precious");
    for (const char* name : {"a.png.part", "a.part.svg", ".a.png.tmp", ".a.svg.tmp"})
        fs::create_symlink(victim, dir.file(name));
    const RunResult r =
        runRenderer({"--settings", ini, "--png", dir.file("a.png"), "--svg", dir.file("a.svg")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("a.png"))));
}

// What renderers killed outright left (their work folders, a temporary file of the picture)
// goes at the next run; a folder just made, maybe by a renderer starting now, stays.
TEST(RendererFiles, LeftoversOfKilledRunsAreRemoved) {
    TempDir dir, tmp;
    const std::string ini = put(dir.file("my.ini"), "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=10\r\n");
    const std::string stale = tmp.file("quillora-render-AbC123"), fresh = tmp.file("quillora-render-XyZ789");
    fs::create_directory(stale);
    fs::create_directory(fresh);
    put(stale + "/quillora.ini", "old");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::string temp = put(dir.file(".a.png.AbCdEf12.tmp"), "half");
    const RunResult r =
        runRenderer({"--settings", ini, "--png", dir.file("a.png")}, {{"TMPDIR", tmp.path().string()}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(temp));
}

// Before writing into a folder, a run takes what killed runs left there under the names it
// makes (frames' pictures, saves, a sweep's pictures and sheet), and nothing else.
TEST(RendererFiles, KilledRunsTemporaryFilesGoFromEveryFolderWrittenInto) {
    TempDir dir;
    const std::string ini = put(dir.file("my.ini"),
                                "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=3\r\n"
                                "AnimationNumberOfFrames=1\r\n");
    const std::string tail = ".AbCdEf12.tmp";
    for (const char* folder : {"out", "png", "sweep"}) fs::create_directory(dir.file(folder));
    const std::vector<std::string> stale = {"png/.frame_0007.png",
                                            "out/.quillora20230101_10_00_00__000.svg",
                                            "out/.quillora20230101_10_00_00__000.ini",
                                            "sweep/.tbSteps=9.png",
                                            "sweep/.tbSteps=2_cb31=1.png",
                                            "sweep/.index.html"};
    const std::vector<std::string> kept = {"png/.frame_7.png",      "png/.mine.png",      "out/.quillora.svg",
                                           "sweep/.tbNoSuch=1.png", "sweep/.steps=9.png", "sweep/.index.htm"};
    for (const auto* names : {&stale, &kept})
        for (const std::string& name : *names) put(dir.file(name + tail), "half");
    RunResult r = runRenderer(
        {"--settings", ini, "--frames", "--out", dir.file("out"), "--frames-png", dir.file("png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runRenderer({"--settings", ini, "--sweep", "steps=2:3:2", "--out", dir.file("sweep")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir.file(name + tail))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.file(name + tail))) << name;
}

}  // namespace
}  // namespace quill::test

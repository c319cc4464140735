// The renderer's outputs: checked before anything is drawn, never one of the run's inputs,
// and at names the program makes up a planted link is replaced, not written through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

std::string write(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const char* const kSettings =
    "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=4\r\nimageWidth=0\r\nimageHeight=0\r\n"
    "AnimationNumberOfFrames=2\r\n";

// An output that names an input of the same run, directly, through a link or among the names
// the run makes up in a folder, is refused with exit 2 before anything is drawn; the input
// stays as it was.
TEST(RenderOutputs, AnOutputThatIsAnInputIsRefusedBeforeDrawing) {
    TempDir dir;
    const std::string ini = write(dir, "s.ini", kSettings);
    const std::string path = write(dir, "p.svg", "0\r\n0\r\n1\r\n1\r\n");
    ASSERT_EQ(runRenderer({"--settings", ini, "--png", dir.file("recipe.png")}).exitCode, 0);
    const std::string picture = dir.file("recipe.png");
    fs::create_symlink(ini, dir.file("link.png"));
    const std::string stamped = write(dir, "out/quillora20240305_14_07_09__042.ini", kSettings);
    const std::string frame = dir.file("frames/frame_0001.png");
    fs::create_directory(dir.file("frames"));
    fs::copy_file(picture, frame);
    const std::string sheet = write(dir, "sweep/index.html", kSettings);
    const struct {
        std::vector<std::string> args;
        std::string input;
        const char* says;
    } rows[] = {
        {{"--settings", ini, "--png", ini}, ini, "--png would write over the settings file"},
        {{"--settings", ini, "--png", dir.file("link.png")}, ini, "--png would write over the settings file"},
        {{"--settings", picture, "--png", picture}, picture, "--png would write over the picture"},
        {{"--settings", ini, "--path", path, "--svg", dir.file("p")},
         path,
         "--svg would write over the path file"},
        {{"--settings", stamped, "--save", "--out", dir.file("out")}, stamped, "--save would write over"},
        {{"--settings", frame, "--frames", "--frames-png", dir.file("frames"), "--out", dir.file("out")},
         frame,
         "--frames-png would write over the picture"},
        {{"--settings", sheet, "--sweep", "tbSteps=2:3:2", "--out", dir.file("sweep")},
         sheet,
         "--sweep would"},
    };
    for (const auto& row : rows) {
        const std::string before = slurp(row.input);
        const RunResult r = runRenderer(row.args);
        EXPECT_EQ(r.exitCode, 2) << row.says << "\n" << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_EQ(slurp(row.input), before) << row.says;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("out")), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("sweep")), {}), 1);
}

// Two outputs of one run that would write one file, by name or through links, are refused
// with exit 2 before anything is drawn: otherwise the later one would replace the earlier
// one's file and the run would still succeed. What stands there stays as it was.
TEST(RenderOutputs, TwoOutputsThatAreOneFileAreRefusedBeforeDrawing) {
    TempDir dir;
    const std::string ini = write(dir, "s.ini", kSettings);
    const std::string target = write(dir, "target.txt", "keep");
    fs::create_symlink(target, dir.file("one.png"));
    fs::create_symlink(target, dir.file("two.svg"));
    const struct {
        std::vector<std::string> args;
        std::string file;
        const char* says;
    } rows[] = {
        {{"--png", dir.file("a.png"), "--plot-svg", dir.file("a.png")},
         dir.file("a.png"),
         "--png and --plot-svg would write one file"},
        {{"--svg", dir.file("b"), "--plot-svg", dir.file("b.svg")},
         dir.file("b.svg"),
         "--svg and --plot-svg would write one file"},
        {{"--png", dir.file("one.png"), "--svg", dir.file("two")},
         target,
         "--png and --svg would write one file"},
    };
    for (const auto& row : rows) {
        const bool existed = fs::exists(row.file);
        const std::string before = existed ? slurp(row.file) : "";
        std::vector<std::string> args = {"--settings", ini};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const RunResult r = runRenderer(args);
        EXPECT_EQ(r.exitCode, 2) << row.says << "\n" << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_EQ(fs::exists(row.file), existed) << row.says;
        if (existed) {
            EXPECT_EQ(slurp(row.file), before) << row.says;
        }
    }
}

// A folder that cannot be written, or a name that is no file to write, is refused before the
// first picture is drawn: no picture, no ffmpeg, no contact sheet. Root honours write bits
// too.
TEST(RenderOutputs, EveryOutputIsCheckedBeforeDrawing) {
    TempDir dir;
    const std::string ini = write(dir, "s.ini", kSettings);
    fs::create_directory(dir.file("locked"));
    ::chmod(dir.file("locked").c_str(), 0555);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    fs::create_directory(dir.file("folder.png"));
    // An ffmpeg that leaves a mark when it is run at all.
    const std::string bin = dir.file("bin");
    fs::create_directory(bin);
    std::ofstream(bin + "/ffmpeg") << "#!/bin/sh\ntouch '" << dir.file("ffmpeg-ran") << "'\nexit 1\n";
    fs::permissions(bin + "/ffmpeg", fs::perms::owner_all);
    const std::string locked = dir.file("locked");
    const struct {
        std::vector<std::string> args;
        std::string says;
    } rows[] = {
        {{"--png", locked + "/a.png"}, "Permission denied: " + locked + "/a.png"},
        {{"--svg", locked + "/a"}, "Permission denied: " + locked + "/a.svg"},
        {{"--png", dir.file("fifo")}, "Not a regular file: " + dir.file("fifo")},
        {{"--png", dir.file("folder.png")}, "Is a directory: " + dir.file("folder.png")},
        {{"--save", "--out", locked}, "Permission denied: " + locked},
        {{"--save", "--out", locked + "/new/deeper"}, "Permission denied: " + locked + "/new/deeper"},
        {{"--frames", "--frames-png", locked, "--out", dir.file("out")}, "Permission denied: " + locked},
        {{"--frames", "--video", locked + "/v.mp4", "--out", dir.file("out")},
         "Permission denied: " + locked + "/v.mp4"},
        {{"--frames", "--video", dir.file("v.mp4"), "--out", locked}, "Permission denied: " + locked},
        {{"--sweep", "tbSteps=2:3:2", "--out", locked}, "Permission denied: " + locked},
        {{"--sweep", "tbSteps=2:3:2", "--out", dir.file("sweep")},
         "Is a directory: " + dir.file("sweep/index.html")},
    };
    fs::create_directories(dir.file("sweep/index.html"));
    for (const auto& row : rows) {
        std::vector<std::string> args = {"--settings", ini};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const RunResult r = runRenderer(args, {{"PATH", bin + ":" + std::getenv("PATH")}});
        EXPECT_EQ(r.exitCode, 1) << row.says;
        EXPECT_EQ(r.err, "quillora-render: " + row.says + "\n");
    }
    EXPECT_FALSE(fs::exists(dir.file("ffmpeg-ran")));
    EXPECT_FALSE(fs::exists(dir.file("out")));
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), {}), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("sweep")), {}), 1);
}

// Links planted at the names the renderer makes up (the frames' pictures, a sweep's pictures
// and its contact sheet) are replaced by the files; the files they point to stay untouched.
TEST(RenderOutputs, LinksAtTheProgramsOwnNamesAreReplaced) {
    TempDir dir;
    const std::string ini = write(dir, "s.ini", kSettings);
    const std::string victim = write(dir, "victim", "precious");
    const std::string frames = dir.file("frames"), sweep = dir.file("sweep");
    fs::create_directory(frames);
    fs::create_directory(sweep);
    const std::vector<std::string> planted = {frames + "/frame_0001.png", frames + "/frame_0002.png",
                                              sweep + "/tbSteps=2.png", sweep + "/index.html"};
    for (const std::string& link : planted) fs::create_symlink(victim, link);
    RunResult r =
        runRenderer({"--settings", ini, "--frames", "--frames-png", frames, "--out", dir.file("out")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runRenderer({"--settings", ini, "--sweep", "tbSteps=2:3:2", "--out", sweep});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& link : planted) {
        EXPECT_FALSE(fs::is_symlink(link)) << link;
        EXPECT_GT(fs::file_size(link), 0u) << link;
    }
    EXPECT_EQ(slurp(victim), "precious");
}

}  // namespace
}  // namespace quill::test

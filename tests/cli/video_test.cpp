// --frames --video: the batch's pictures as one video made by ffmpeg, checked with ffprobe.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

// Three frames of 400 x 500 pictures and a few steps: quick to draw and to encode.
std::string smallBatch(const TempDir& dir) {
    const std::string ini = dir.file("v.ini");
    // Three frames of four steps each; imageWidth=0 and imageHeight=1 give the 400 by 500 pictures
    // the probe expects.
    std::ofstream(ini, std::ios::binary) << "[start]\r\nstyle=sine\r\n[sine]\r\nAnimationNumberOfFrames=3\r\n"
                                            "steps=4\r\nimageWidth=0\r\nimageHeight=1\r\n";
    return ini;
}

// "codec,width,height,frames" as ffprobe counts them.
std::string probe(const std::string& file) {
    // ffprobe decodes every frame of the first video stream (-count_frames) and prints codec,
    // width, height and frame count as one CSV line without a section prefix.
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,nb_read_frames -of csv=p=0 '" +
        file + "'";
    // A trailing newline and commas are stripped afterwards so the result compares directly with
    // e.g. "h264,400,500,3"; if popen fails, the result stays empty and the comparison fails.
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ',')) out.pop_back();
    return out;
}

TEST(RenderVideo, EveryFrameInOrderAtThePictureSize) {
    TempDir dir;
    const std::string ini = smallBatch(dir);
    // The format follows the extension, in either case as x.GIF shows, and each one has its own
    // expected codec.
    const struct {
        const char* file;
        const char* expected;
    } rows[] = {{"x.mp4", "h264,400,500,3"}, {"x.GIF", "gif,400,500,3"}, {"x.webm", "vp9,400,500,3"}};
    for (const auto& row : rows) {
        const RunResult r = runRenderer({"--settings", ini, "--frames", "--video", dir.file(row.file),
                                         "--fps", "12", "--out", dir.file("out"), "--quiet"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(probe(dir.file(row.file)), row.expected);
    }
    // After all three runs nothing named .part may be left in the folder.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST(RenderVideo, WithoutFfmpegNothingIsDrawnOrWritten) {
    TempDir dir;
    const std::string ini = smallBatch(dir);
    // PATH holds only an empty folder, so ffmpeg cannot be found; the renderer must say so and
    // exit 1 before drawing, leaving no video, --out folder or --frames-png folder.
    fs::create_directory(dir.file("empty"));
    const RunResult r = runRenderer({"--settings", ini, "--frames", "--video", dir.file("x.mp4"), "--out",
                                     dir.file("out"), "--frames-png", dir.file("png")},
                                    {{"PATH", dir.file("empty")}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--video needs the ffmpeg program, which is not on PATH"), std::string::npos)
        << r.err;
    for (const char* name : {"x.mp4", "out", "png"}) EXPECT_FALSE(fs::exists(dir.file(name))) << name;
}

TEST(RenderVideo, BadVideoOptionsExitWithTwo) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {{"--frames", "--video", "x.avi"}, "--video makes .mp4, .webm or .gif files, not 'x.avi'"},
        {{"--video", "x.mp4", "--png", "a.png"}, "--video goes with --frames"},
        {{"--frames", "--video", "x.mp4", "--fps", "0"}, "--fps takes a whole number"},
        {{"--frames", "--fps", "10"}, "--fps goes with --video"},
        {{"--frames", "--video", "/no/such/folder/x.mp4"}, "no folder /no/such/folder for the video"},
    };
    // No settings file is given: each bad combination must exit 2 with its message.
    for (const auto& row : rows) {
        const RunResult r = runRenderer(row.args);
        EXPECT_EQ(r.exitCode, 2) << row.says;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace quill::test

// quillora-render as a user runs it: arguments, messages, exit codes and the files written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_support.h"
#include "output/PngFile.h"
#include "output/Svg.h"
#include "studio/Studio.h"

namespace fs = std::filesystem;

namespace quill::test {
namespace {

// Binary mode keeps the "\r\n" endings the tests write. The returned path is what --settings
// takes.
std::string writeFile(const TempDir& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
    return dir.file(name);
}

TEST(RenderCli, HelpDocumentsEveryOptionWithExamples) {
    const RunResult r = runRenderer({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Each option and the Examples heading is only looked for as a substring anywhere in the help
    // text.
    for (const char* option :
         {"--settings", "--style",  "--dump-settings", "--path",   "--make-path",      "--mouse",
          "--png",      "--svg",    "--save",          "--frames", "--frames-png",     "--out",
          "--version",  "Examples", "--set",           "--size",   "--list-settings",  "--quiet",
          "--video",    "--fps",    "--sweep",         "--jobs",   "--sweep-commands", "--threads"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(RenderCli, BadArgumentsExitWithTwoAndSayWhy) {
    struct Row {
        std::vector<std::string> args;
        std::string says;
    };
    // Each row pairs a command line with a fragment its stderr must hold. Together they show that
    // names resolve loosely: steps reaches tbSteps, and a misspelt name gets the nearest one
    // offered. Values are checked against each control's range, and a --size height the list lacks
    // is refused with the heights offered. An empty command line is also an error.
    const Row rows[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--png"}, "needs a value"},
        {{"--mouse", "3;4", "--png", "x.png"}, "--mouse takes two whole numbers"},
        {{"--make-path", "spiral", "--png", "x.png"}, "--make-path takes"},
        {{"--style", "Sinus"}, "unknown style 'Sinus'; the styles are sine, tan, line"},
        {{"--set", "tbSteps", "--png", "x.png"}, "--set takes NAME=VALUE"},
        {{"--set", "tbStpes=5", "--png", "x.png"},
         "--set tbStpes=5: unknown setting 'tbStpes'; did you mean tbSteps"},
        {{"--set", "steps=0", "--png", "x.png"}, "tbSteps takes a whole number from 1 to 200, not '0'"},
        {{"--set", "cb31=2", "--png", "x.png"}, "cb31 takes 0, 1, true or false, not '2'"},
        {{"--set", "style=tan", "--png", "x.png"}, "the style is chosen with --style"},
        {{"--size", "800", "--png", "x.png"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "800x650", "--png", "x.png"}, "--size 800x650: the heights offered are 400 500"},
        {{"--settings", "/no/such/file.ini", "--png", "x.png"}, "no settings file"},
        {{"--path", "/no/such/file.curve", "--png", "x.png"}, "no path file"},
        {{"--frames-png", "d", "--png", "x.png"}, "--frames-png goes with --frames"},
        {{"--threads", "0", "--png", "x.png"},
         "--threads takes the number of threads a run draws with, 1 to 1024"},
        {{"--threads", "two", "--png", "x.png"}, "not 'two'"},
        {{}, "nothing to do"},
    };
    // Each row runs on its own, so one failure cannot hide another's message.
    for (const Row& row : rows) {
        const RunResult r = runRenderer(row.args);
        EXPECT_EQ(r.exitCode, 2) << row.says;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    }
}

TEST(RenderCli, DumpSettingsShowsTheLoadedValuesAndLeavesTheFileAlone) {
    TempDir dir;
    const std::string text =
        "[start]\r\nstyle=sine\r\n[sine]\r\nsteps=500\r\nfixRadius=1\r\nStartRadius=40\r\n"
        "EndRadius=90\r\ngrainStart=30\r\ngrainEnd=80\r\nellipseWidth=12\r\n";
    const std::string ini = writeFile(dir, "my.ini", text);
    const RunResult r = runRenderer({"--settings", ini, "--dump-settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The dump shows the values the controls hold after loading, not the file's text. steps 500
    // becomes 200, the top of tbSteps. With fixRadius=1, EndRadius shows 40 like StartRadius even
    // though the file says 90. grainEnd and ellipseWidth likewise differ from the file.
    for (const char* line : {"[start]", "style=sine", "[sine]", "steps=200", "StartRadius=40", "EndRadius=40",
                             "fixRadius=1", "grainStart=30", "grainEnd=30", "ellipseWidth=-1"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The file is compared byte for byte, so loading it must not rewrite it.
    EXPECT_EQ(slurp(ini), text);
}

TEST(RenderCli, SetChangesControlsAsTheUserDoesAndListSettingsShowsThem) {
    TempDir dir;
    const std::string ini = writeFile(dir, "my.ini", "[start]\r\nstyle=sine\r\n[sine]\r\nfixRadius=1\r\n");
    // A setting can be named by its control (tbGrainStart), by its key in any letter case
    // (GRAINEND), or as StartRadius. With fixRadius=1, StartRadius=30 also moves tbEndRadius to
    // 30.
    const RunResult r = runRenderer({"--settings", ini, "--style", "Sine Wobble", "--set", "tbGrainStart=40",
                                     "--set", "GRAINEND=80", "--set", "cb31=1", "--set", "StartRadius=30",
                                     "--size", "800x1900", "--list-settings", "--dump-settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // --list-settings prints tab-separated control, key ("-" when there is none), kind, range and
    // value. --size 800x1900 is stored as list indices 4 and 15.
    for (const char* line :
         {"tbGrainStart\tgrainStart\ttrackbar\t2..200\t40\n", "tbGrainEnd\tgrainEnd\ttrackbar\t2..200\t80\n",
          "cb31\t-\tcheckbox\t0/1\t1\n", "tbEndRadius\tEndRadius\ttrackbar\t1..200\t30\n",
          "cbImageWidth\timageWidth\tlist\t", "grainStart=40", "grainEnd=80", "imageWidth=4",
          "imageHeight=15"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // An empty stderr means none of these sets drew a warning.
    EXPECT_EQ(r.err, "");
}

TEST(RenderCli, SetGivesTheSamePictureAsTheSettingsFile) {
    TempDir dir;
    const std::string plain = writeFile(dir, "plain.ini", "[start]\r\nstyle=tan\r\n");
    const std::string stored = writeFile(
        dir, "stored.ini", "[start]\r\nstyle=tan\r\n[tan]\r\nsteps=12\r\nStartBumps=5\r\ncolor2=0\r\n");
    ASSERT_EQ(runRenderer({"--settings", stored, "--png", dir.file("a.png")}).exitCode, 0);
    // Naming the three values through --set must give the same PNG bytes as storing them in the
    // [tan] section. cbNewColor=false stands for the file's color2=0.
    const RunResult r = runRenderer({"--settings", plain, "--set", "steps=12", "--set", "tbStartBumps=5",
                                     "--set", "cbNewColor=false", "--png", dir.file("b.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(dir.file("a.png")), slurp(dir.file("b.png")));
}

// A size chosen on the command line, by --size, --set or a style whose stored size differs,
// draws on a white picture of that size: the picture the settings file's own size gives.
TEST(RenderCli, ASizeChosenAfterStartUpGivesThePictureOfTheSettingsFile) {
    TempDir dir;
    const std::string sized = "steps=9\r\nimageWidth=5\r\nimageHeight=9\r\n";  // 900 x 1300
    const std::string plain = writeFile(dir, "plain.ini", "[start]\r\nstyle=tan\r\n[tan]\r\nsteps=9\r\n");
    const std::string stored = writeFile(dir, "stored.ini", "[start]\r\nstyle=tan\r\n[tan]\r\n" + sized);
    // other.ini starts in sine but holds tan's sized section. The --style route switches to tan
    // and so takes that stored size.
    const std::string other = writeFile(dir, "other.ini", "[start]\r\nstyle=sine\r\n[tan]\r\n" + sized);
    ASSERT_EQ(runRenderer({"--settings", stored, "--png", dir.file("want.png")}).exitCode, 0);
    const std::string want = slurp(dir.file("want.png"));
    // A width of 900 confirms that imageWidth=5 picked the size the comment above gives.
    ASSERT_EQ(readPng(dir.file("want.png")).width, 900);
    const std::vector<std::string> routes[] = {
        {"--settings", plain, "--size", "900x1300"},
        {"--settings", plain, "--set", "imageWidth=900", "--set", "cbImageHeight=1300"},
        {"--settings", other, "--style", "tan"},
    };
    for (std::vector<std::string> args : routes) {
        args.insert(args.end(), {"--png", dir.file("got.png")});
        const RunResult r = runRenderer(args);
        // args[2] is the route's own option (--size, --set or --style), which names the failing
        // route.
        ASSERT_EQ(r.exitCode, 0) << args[2] << ": " << r.err;
        // Each route must reproduce the file drawn with the size stored from start-up, byte for
        // byte.
        EXPECT_TRUE(slurp(dir.file("got.png")) == want) << args[2];
    }
}

// A vertex whose pixel cannot be represented is left out, as the window leaves it out: the
// renderer writes the window's picture and document, says so once with the count, and
// succeeds, on any number of threads (a step with such a vertex is drawn on one).
TEST(RenderCli, AVertexBeyondEveryPixelIsLeftOutAndTheRunSucceeds) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"steps", "34"}, {"EndBumps", "2"}, {"StartDepth", "8"}, {"EndDepth", "8"}, {"grainStart", "12"}};
    test::FakeHost host(dir.file("quillora"));
    Studio window(host);
    window.FormCreate();
    // Index 2 in the style list, the style the renderer run below reaches with --style line.
    window.panel().list("comboStyleSelector").choose(2);
    window.comboStyleSelectorChange();
    for (const auto& [name, value] : settings) window.setControlFromText(name, value);
    // These settings put some vertices where no pixel can represent them. The window draws anyway,
    // shows one message and counts the vertices it left out.
    ASSERT_TRUE(window.guarded([&] { window.DrawOrStop(); }));
    ASSERT_EQ(host.messages.size(), 1u);
    const long left = window.mappingFailures();
    ASSERT_GT(left, 0);
    // The window's document is written as window.svg, the name the comparison below reads.
    window.svg().WriteToFile(dir.file("window"), window.svgWriteOptions());

    const std::string ini = writeFile(dir, "my.ini", "[start]\r\nstyle=sine\r\n");
    // Both one thread and three must give the same result.
    for (const char* threads : {"1", "3"}) {
        // The run starts in sine and switches to line, as the window switched through its list.
        std::vector<std::string> args = {"--settings", ini, "--style", "line", "--threads", threads};
        for (const auto& [name, value] : settings) args.insert(args.end(), {"--set", name + "=" + value});
        args.insert(args.end(), {"--png", dir.file("a.png"), "--svg", dir.file("a.svg")});
        const RunResult r = runRenderer(args);
        EXPECT_EQ(r.exitCode, 0) << threads;
        // stderr holds exactly one line: the window's message plus the count of vertices left out.
        EXPECT_EQ(r.err, "quillora-render: " + host.messages[0] + " (" + std::to_string(left) +
                             " vertices, left out of the picture)\n");
        // Both the pixels and the SVG bytes must equal the window's, whatever the thread count.
        EXPECT_TRUE(readPng(dir.file("a.png")).pixels == window.canvas().bitmap.pixels) << threads;
        EXPECT_TRUE(slurp(dir.file("a.svg")) == slurp(dir.file("window.svg"))) << threads;
    }
}

// The picture and the document do not depend on the threads that drew them.
TEST(RenderCli, AnyNumberOfThreadsGivesTheSameFiles) {
    TempDir dir;
    for (const char* style : {"sine", "vondu1383"}) {
        // Each style rewrites the same my.ini before its three runs.
        const std::string ini = writeFile(dir, "my.ini", std::string("[start]\r\nstyle=") + style + "\r\n");
        std::string png[3], svg[3];
        // Runs on 1, 2 and 3 threads. Each run's files are named after its thread count so none
        // overwrites another.
        for (int t = 0; t < 3; ++t) {
            const std::string n = std::to_string(t + 1);
            const RunResult r = runRenderer({"--settings", ini, "--set", "tbGrainStart=90", "--set",
                                             "tbGrainEnd=120", "--set", "steps=30", "--threads", n, "--png",
                                             dir.file(n + ".png"), "--svg", dir.file(n + ".svg")});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            png[t] = slurp(dir.file(n + ".png"));
            svg[t] = slurp(dir.file(n + ".svg"));
        }
        // Every run is compared with the single-threaded one, byte for byte.
        EXPECT_EQ(png[0], png[1]) << style;
        EXPECT_EQ(png[0], png[2]) << style;
        EXPECT_EQ(svg[0], svg[1]) << style;
        EXPECT_EQ(svg[0], svg[2]) << style;
    }
}

TEST(RenderCli, StyleSwitchesAsTheStyleListDoes) {
    TempDir dir;
    const std::string ini =
        writeFile(dir, "my.ini", "[start]\r\nstyle=sine\r\n[lissajous]\r\nlissaDelta=0\r\n");
    const RunResult r = runRenderer({"--settings", ini, "--style", "lissajous", "--dump-settings"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("style=lissajous"), std::string::npos);
    // After switching to lissajous, the dump shows lissaDelta=1, the lowest delta it holds.
    EXPECT_NE(r.out.find("lissaDelta=1"), std::string::npos) << r.out;
}

TEST(RenderCli, WritesPictureAndDocumentUnderTheRequestedNames) {
    TempDir dir;
    const std::string ini = writeFile(dir, "my.ini", "[start]\r\nstyle=sine\r\n");
    const RunResult r =
        runRenderer({"--settings", ini, "--png", dir.file("a.png"), "--svg", dir.file("a.svg")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Bitmap picture = readPng(dir.file("a.png"));
    // 600 by 600 is what sine draws at when the settings file stores no size.
    EXPECT_EQ(picture.width, 600);
    EXPECT_EQ(picture.height, 600);
    // The closing tag shows the document was written to its end.
    EXPECT_NE(slurp(dir.file("a.svg")).find("</svg>"), std::string::npos);
    // No name in the folder may still hold ".part" once the run ends.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST(RenderCli, AFailingRunWritesNothingAndExitsWithOne) {
    TempDir dir;
    const std::string ini = writeFile(dir, "my.ini", "[start]\r\nstyle=sine\r\n[sine]\r\npathXstart=abc\r\n");
    const RunResult r = runRenderer({"--settings", ini, "--png", dir.file("a.png")});
    // Exit code 1 marks a run that failed after its arguments were accepted, unlike the 2 of a bad
    // command line.
    EXPECT_EQ(r.exitCode, 1);
    // The field is named on a line of its own; a control character in the text stays escaped.
    EXPECT_NE(r.err.find("'abc' is not a valid floating point value\n  Field: Path A, x (Points tab)\n"),
              std::string::npos)
        << r.err;
    // A failed run leaves no picture under the requested name.
    EXPECT_FALSE(fs::exists(dir.file("a.png")));
    const RunResult escaped =
        runRenderer({"--settings", ini, "--set", "eXstart=1\x1b[2J", "--png", dir.file("a.png")});
    EXPECT_EQ(escaped.exitCode, 1);
    // The escape byte reaches stderr as the four characters \x1b.
    EXPECT_NE(escaped.err.find("'1\\x1b[2J' is not"), std::string::npos) << escaped.err;
}

TEST(RenderCli, SaveWritesTheThreeFilesIntoTheOutputFolder) {
    TempDir dir;
    const std::string ini = writeFile(dir, "my.ini", "[start]\r\nstyle=sine\r\n");
    // --make-path circle gives the run a path to save alongside the picture.
    const RunResult r =
        runRenderer({"--settings", ini, "--make-path", "circle", "--save", "--out", dir.file("out")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each extension is counted, so any extra or missing file shows.
    int svg = 0, curve = 0, snapshot = 0;
    for (const auto& entry : fs::directory_iterator(dir.file("out"))) {
        const std::string ext = entry.path().extension().string();
        svg += ext == ".svg";
        curve += ext == ".curve";
        snapshot += ext == ".ini";
    }
    EXPECT_EQ(svg, 1);
    EXPECT_EQ(curve, 1);
    EXPECT_EQ(snapshot, 1);
    // Saved files are named from the out folder plus the quillora prefix.
    EXPECT_NE(r.err.find("Saved " + dir.file("out/quillora")), std::string::npos) << r.err;
}

TEST(RenderCli, FramesWriteEveryFramesFilesAndPictures) {
    TempDir dir;
    const std::string ini = writeFile(
        dir, "my.ini", "[start]\r\nstyle=sine\r\n[sine]\r\nAnimationNumberOfFrames=3\r\nsteps=10\r\n");
    const RunResult r = runRenderer(
        {"--settings", ini, "--frames", "--out", dir.file("out"), "--frames-png", dir.file("png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Frames are numbered from 1 with four digits, one picture per frame.
    for (const char* name : {"frame_0001.png", "frame_0002.png", "frame_0003.png"})
        EXPECT_TRUE(fs::exists(dir.file(std::string("png/") + name))) << name;
    // AnimationNumberOfFrames=3 stops the numbering at 3.
    EXPECT_FALSE(fs::exists(dir.file("png/frame_0004.png")));
    int svgs = 0;
    for (const auto& entry : fs::directory_iterator(dir.file("out")))
        svgs += entry.path().extension() == ".svg";
    // --out receives one SVG for each of the three frames.
    EXPECT_EQ(svgs, 3);
}

// A picture exported by the window (cb31 ticked, the end grain apart from the start, a
// Bezier path) drawn again from its recipe alone.
TEST(RenderCli, APicturesRecipeDrawsTheSamePixels) {
    TempDir dir;
    test::FakeHost host(dir.file("quillora"));
    Studio studio(host);
    studio.FormCreate();
    ControlPanel& p = studio.panel();
    p.checkBox("cb31").setChecked(true);
    p.trackBar("tbSteps").setPosition(14);
    p.trackBar("tbGrainStart").setPosition(25);
    p.trackBar("tbGrainEnd").setPosition(60);
    // Makes the epitrochoid path, which rbUseBezier then draws as a Bezier path.
    studio.btnMakePathEpitrochoidClick();
    p.radio("rbUseBezier").setChecked(true);
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    // exportPng writes the picture with its recipe, which --settings reads back below.
    ASSERT_TRUE(studio.guarded([&] { studio.exportPng(dir.file("made.png")); }));

    const RunResult r = runRenderer({"--settings", dir.file("made.png"), "--png", dir.file("again.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The renderer, given only the PNG, must reproduce the window's pixels and write the same
    // recipe again.
    EXPECT_EQ(readPng(dir.file("again.png")).pixels, studio.canvas().bitmap.pixels);
    EXPECT_EQ(readPngRecipe(dir.file("again.png")), readPngRecipe(dir.file("made.png")));
}

TEST(RenderCli, APictureWithoutARecipeIsRefused) {
    TempDir dir;
    const std::string ini = writeFile(dir, "my.ini", "[start]\r\nstyle=sine\r\n");
    ASSERT_EQ(runRenderer({"--settings", ini, "--png", dir.file("a.png")}).exitCode, 0);
    Bitmap plain = readPng(dir.file("a.png"));
    // Re-encoding only the pixels through writePng gives a picture the renderer will not take as
    // settings.
    writePng(plain, dir.file("plain.png"));
    const RunResult r = runRenderer({"--settings", dir.file("plain.png"), "--png", dir.file("b.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("carries no QuIlLora recipe"), std::string::npos) << r.err;
    // The refusal happens before anything is drawn, so b.png is never written.
    EXPECT_FALSE(fs::exists(dir.file("b.png")));
}

}  // namespace
}  // namespace quill::test

// "Save", the transparency box and the frame batch, driven through the Studio.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "geometry/Curve.h"
#include "output/FrameBatch.h"
#include "output/Svg.h"
#include "output/SvgConsumers.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::consumersAccept;
using test::FakeHost;
using test::readBytes;
using test::TempDir;

// Every plain save in these tests is expected under this stamp, so the fake host's clock must give
// this moment unless a test sets it. The last three characters are the millisecond: frameFile and
// the slow-clock case keep the first 19 characters and append a three-digit millisecond of their
// own.
constexpr const char* kStamp = "20240305_14_07_09__042";

// A Studio after start-up in a fresh folder, set for small, quick runs: tbSteps 2 (four
// steps, one band), grain 5.
class OutputTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir exists before host asks it for the program's
    // path, and studio is given a host that is already built. The program "draw.exe" makes every
    // save file start with "draw".
    explicit OutputTest(const std::string& program = "draw.exe") : host(dir.file(program)), studio(host) {
        // Start-up runs first, so the trackbar positions set below replace whatever start-up
        // loaded.
        studio.FormCreate();
        panel().trackBar("tbSteps").setPosition(2);
        panel().trackBar("tbGrainStart").setPosition(5);
        panel().trackBar("tbGrainEnd").setPosition(5);
    }

    ControlPanel& panel() { return studio.panel(); }
    const std::string& status() { return panel().label("StatusBar1").caption(); }
    // Full path of one file of a save, e.g. saved(".svg") is the folder's path, then "draw", then
    // kStamp, then ".svg"; another stamp can be passed for saves made under another clock reading.
    std::string saved(const std::string& ext, const std::string& stamp = kStamp) {
        return dir.file("draw" + stamp + ext);
    }
    // What the status line says after a save: every file written with its full path, then
    // what was not written.
    std::string savedStatus(bool svg, bool curve, const std::string& stamp = kStamp,
                            const std::string& program = "draw") {
        // Example: savedStatus(false, true) gives "Saved <base>.curve, <base>.ini; no SVG file, as
        // there is no run to save", with <base> the full path without an extension; the .ini is
        // always listed, because every expected save writes its snapshot.
        const std::string base = dir.file(program + stamp);
        return "Saved " + (svg ? base + ".svg, " : "") + (curve ? base + ".curve, " : "") + base + ".ini" +
               (svg ? "" : "; no SVG file, as there is no run to save") +
               (curve ? "" : "; no path file, as the path is empty");
    }
    // Every file in the folder but the main settings file.
    std::set<std::string> written() {
        // Holds bare file names, not paths, so callers compare against names; the folders and
        // links that some tests plant also show up here.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
        names.erase("draw.ini");
        return names;
    }
    void draw() {
        // ASSERT_TRUE returns only from this helper, not from the calling test. The streamed
        // message is built only when the assertion fails, so host.messages.back() is read only
        // after guarded has reported a failure.
        ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); })) << host.messages.back();
    }
    bool save() {
        // guarded gives false when the click threw; the failing tests below then find the error
        // text as the host's only message.
        return studio.guarded([&] { studio.buttonSaveImageClick(); });
    }
    void twoPointPath() {
        // Two points, so the path is long enough to be saved; a single point gets no path file
        // (see ASinglePointPathIsSaidToo).
        studio.CurrentPath().AddPoint(-1, 0);
        studio.CurrentPath().AddPoint(1, 0.5);
    }
    // The "[section]" lines of a file.
    static std::vector<std::string> sections(const std::string& path) {
        std::vector<std::string> found;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            // Drops a trailing carriage return so files written with CRLF line ends still give
            // "[start]" exactly.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Only lines that begin with '[' count, so key lines and empty lines are skipped.
            if (!line.empty() && line.front() == '[') found.push_back(line);
        }
        return found;
    }

    TempDir dir;
    FakeHost host;
    Studio studio;
};

struct EarlySaveCase {
    // Test-name suffix, passed through the name generator of the instantiation.
    const char* name;
    bool path;
    // Bare names expected in the folder after the save, the main settings file left out as
    // written() does.
    std::set<std::string> files;
};

class SaveBeforeAnyRun : public OutputTest, public ::testing::WithParamInterface<EarlySaveCase> {};

TEST_P(SaveBeforeAnyRun, WritesNoDocumentButThePathAndTheSnapshot) {
    // With no run, only the path file and the snapshot can appear, and the path file only when a
    // path was added.
    if (GetParam().path) twoPointPath();
    ASSERT_TRUE(save());
    EXPECT_EQ(written(), GetParam().files);
    // A snapshot holds two sections: "[start]" and one named after the current style.
    EXPECT_EQ(sections(saved(".ini")),
              (std::vector<std::string>{"[start]", "[" + studio.currentStyle() + "]"}));
    EXPECT_EQ(status(), savedStatus(false, GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SaveBeforeAnyRun,
    ::testing::Values(EarlySaveCase{"noPath", false, {std::string("draw") + kStamp + ".ini"}},
                      EarlySaveCase{
                          "twoPoints",
                          true,
                          {std::string("draw") + kStamp + ".curve", std::string("draw") + kStamp + ".ini"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fill box is ticked only after the run, yet the document carries "fill-opacity: 100.000%", so
// the save applies the box when it writes, not when the run happened.
TEST_F(OutputTest, SaveAfterARunWritesTheThreeFilesUnderOneStamp) {
    twoPointPath();
    draw();
    panel().checkBox("cbSVGfillPolygons").setChecked(true);
    ASSERT_TRUE(save());
    EXPECT_EQ(written(), (std::set<std::string>{"draw" + std::string(kStamp) + ".svg",
                                                "draw" + std::string(kStamp) + ".curve",
                                                "draw" + std::string(kStamp) + ".ini"}));
    EXPECT_TRUE(consumersAccept(saved(".svg")));
    EXPECT_NE(readBytes(saved(".svg")).find("fill-opacity: 100.000%;"), std::string::npos);
    EXPECT_EQ(status(), savedStatus(true, true));
}

TEST_F(OutputTest, SaveAfterASingleStepRunWritesNoDocument) {
    twoPointPath();
    // One step yields a single polygon, as the assertion below checks, and a save then writes no
    // SVG, just as before any run.
    panel().trackBar("tbSteps").setPosition(1);
    draw();
    ASSERT_EQ(studio.svg().polygons.size(), 1u);
    ASSERT_TRUE(save());
    EXPECT_EQ(written(), (std::set<std::string>{"draw" + std::string(kStamp) + ".curve",
                                                "draw" + std::string(kStamp) + ".ini"}));
}

TEST_F(OutputTest, TwoSavesInOneMillisecondShareTheStampAndTheLaterWins) {
    // FakeHost's clock does not move between the two saves, so both use kStamp and the second
    // replaces the first one's files.
    draw();
    ASSERT_TRUE(save());
    panel().checkBox("cbSVGbezier").setChecked(true);
    ASSERT_TRUE(save());
    // Two names only, the .svg and the .ini: there is no path, so no .curve.
    EXPECT_EQ(written().size(), 2u);
    const std::string svg = readBytes(saved(".svg"));
    // With Bezier ticked the second document holds path elements and no polygon elements, so its
    // bytes replaced the first document's instead of being added.
    EXPECT_NE(svg.find(" <path "), std::string::npos);
    EXPECT_EQ(svg.find(" <polygon "), std::string::npos);
    // Still just two sections: the snapshot is rewritten whole, not appended to.
    EXPECT_EQ(sections(saved(".ini")).size(), 2u);
}

TEST_F(OutputTest, TheStampFollowsTheClock) {
    host.clock = LocalTime{2025, 12, 1, 21, 5, 3, 7};
    ASSERT_TRUE(save());
    // Millisecond 7 is padded to three digits, giving "__007" at the end of the stamp.
    EXPECT_EQ(status(), savedStatus(false, false, "20251201_21_05_03__007"));
    EXPECT_TRUE(fs::exists(saved(".ini", "20251201_21_05_03__007")));
}

class ProgramWithoutExtension : public OutputTest {
protected:
    // A program name with no extension: the files are named after the whole name "quillora", with
    // nothing cut off.
    ProgramWithoutExtension() : OutputTest("quillora") {}
};

TEST_F(ProgramWithoutExtension, NamesTheFilesAfterTheProgramFileItself) {
    twoPointPath();
    draw();
    ASSERT_TRUE(save());
    for (const char* ext : {".svg", ".curve", ".ini"}) {
        EXPECT_TRUE(fs::exists(dir.file("quillora" + std::string(kStamp) + ext))) << ext;
    }
    EXPECT_EQ(status(), savedStatus(true, true, kStamp, "quillora"));
}

struct FailedSaveCase {
    const char* name;
    bool drawFirst;
    bool path;
    // Which file fails first depends on what exists to save: the SVG needs a run, the path file
    // needs a path, and the snapshot is always written.
    const char* failingFile;  // the extension of the file whose error is shown
};

class SaveIntoAnUnusableFolder : public OutputTest, public ::testing::WithParamInterface<FailedSaveCase> {};

// The program's "folder" is a plain file: nothing can be created in it.
TEST_P(SaveIntoAnUnusableFolder, ReportsTheFirstFileAndSavesNothing) {
    const FailedSaveCase& c = GetParam();
    if (c.path) twoPointPath();
    if (c.drawFirst) draw();
    { std::ofstream(dir.file("plain")) << "plain"; }
    // The program now sits under a regular file, so each file create in that "folder" fails with
    // ENOTDIR.
    host.program = dir.file("plain") + "/draw.exe";
    panel().label("StatusBar1").setCaption("before");
    // Taken after "plain" was made, so the check below proves nothing further was added or left
    // behind.
    const auto before = written();

    EXPECT_FALSE(save());
    const std::string failed = dir.file("plain") + "/draw" + kStamp + c.failingFile;
    // A snapshot failure is reported through WriteError, while the SVG and path files use
    // ioErrorText; each expectation builds its message the same way the matching step does.
    const std::string expected = std::string(c.failingFile) == ".ini" ? WriteError(failed, ENOTDIR).what()
                                                                      : ioErrorText(failed, ENOTDIR);
    EXPECT_EQ(host.messages, std::vector<std::string>{expected});
    // The status line keeps the caption set above, so a failed save does not touch it.
    EXPECT_EQ(status(), "before");
    EXPECT_EQ(written(), before);
    // The regular file standing in for the folder keeps its bytes.
    EXPECT_EQ(readBytes(dir.file("plain")), "plain");
}

INSTANTIATE_TEST_SUITE_P(Stops, SaveIntoAnUnusableFolder,
                         ::testing::Values(FailedSaveCase{"atTheDocument", true, true, ".svg"},
                                           FailedSaveCase{"atThePath", false, true, ".curve"},
                                           FailedSaveCase{"atTheSnapshot", false, false, ".ini"}),
                         [](const auto& info) { return std::string(info.param.name); });

class SaveBlockedAtOneFile : public OutputTest, public ::testing::WithParamInterface<const char*> {};

// A folder stands where one file of the set belongs: the files written before it are taken
// away again, so a failed save leaves nothing of itself.
TEST_P(SaveBlockedAtOneFile, LeavesNoPartOfTheSet) {
    const std::string ext = GetParam();
    twoPointPath();
    draw();
    // A directory at the file's name makes its create fail with EISDIR; before the ".ini" case
    // fails, the .svg and .curve have already been written.
    fs::create_directory(saved(ext));
    panel().label("StatusBar1").setCaption("before");
    // Includes the planted directory, so after the failure only that directory may remain.
    const auto before = written();

    EXPECT_FALSE(save());
    const std::string expected =
        ext == ".ini" ? WriteError(saved(ext), EISDIR).what() : ioErrorText(saved(ext), EISDIR);
    EXPECT_EQ(host.messages, std::vector<std::string>{expected});
    EXPECT_EQ(status(), "before");
    EXPECT_EQ(written(), before);
}

INSTANTIATE_TEST_SUITE_P(EachFile, SaveBlockedAtOneFile, ::testing::Values(".svg", ".curve", ".ini"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Another save of the same millisecond left its document under the name; this save fails at
// its snapshot and takes back only what it made: the other save's document stays.
TEST_F(OutputTest, AFailedSaveLeavesAFileItDidNotMake) {
    twoPointPath();
    draw();
    { std::ofstream(saved(".svg"), std::ios::binary) << "another save's"; }
    // The snapshot is the step that fails, after the document and the path file would have been
    // written.
    fs::create_directory(saved(".ini"));
    EXPECT_FALSE(save());
    EXPECT_EQ(readBytes(saved(".svg")), "another save's");
    // The path file this save created is removed again.
    EXPECT_FALSE(fs::exists(saved(".curve")));
}

// The save's names are the program's own: a link planted at one is replaced by the file,
// and the file it points to is never written.
TEST_F(OutputTest, LinksAtTheSaveNamesAreReplacedNotFollowed) {
    twoPointPath();
    draw();
    { std::ofstream(dir.file("victim"), std::ios::binary) << "precious"; }
    // Each of the three save names is a symbolic link to "victim" before the save.
    for (const char* ext : {".svg", ".curve", ".ini"}) fs::create_symlink(dir.file("victim"), saved(ext));
    ASSERT_TRUE(save()) << host.messages.back();
    // Each name is now a file of its own, and its content is checked through the name itself.
    for (const char* ext : {".svg", ".curve", ".ini"}) EXPECT_FALSE(fs::is_symlink(saved(ext))) << ext;
    EXPECT_TRUE(consumersAccept(saved(".svg")));
    EXPECT_EQ(sections(saved(".ini")).size(), 2u);
    // The link target keeps its bytes, so no write went through a link.
    EXPECT_EQ(readBytes(dir.file("victim")), "precious");
}

TEST_F(OutputTest, TransparencyBoxShowsItsControlsAndSavesTheSettings) {
    for (bool ticked : {true, false}) {
        // Removed first, so the existence check below proves the click itself wrote the settings
        // file, on each pass.
        fs::remove(dir.file("draw.ini"));
        panel().checkBox("cbTransparent").setChecked(ticked);
        // Setting the box does not run its handler, so the click handler is called by hand.
        studio.cbTransparentClick();
        for (const char* name : {"tbOpacity", "labelOpacity", "labelOpacityLabel"}) {
            EXPECT_EQ(panel().find(name)->visible(), ticked) << name;
        }
        EXPECT_TRUE(fs::exists(dir.file("draw.ini")));
        EXPECT_NE(
            readBytes(dir.file("draw.ini")).find(ticked ? "saveAsTransparent=1" : "saveAsTransparent=0"),
            std::string::npos);
    }
}

// ---- the frame batch ----

// What the window shows of one frame, seen when its run has drawn.
struct FrameSeen {
    // The frame number the hook receives, starting at 1.
    int frame;
    double phase;
    double pathPhaseOffset;
    // Caption of the frame counter label while the frame is shown.
    std::string counter;
    // Position of the frames progress bar at that moment.
    int progress;
};

class FrameBatchTest : public OutputTest {
protected:
    FrameBatchTest() {
        // Each frame's save gets its own stamp, as the clock moves on between frames.
        studio.setFrameDrawnHook([this](int f) {
            // Read inside the hook, so the values are those the frame was drawn with, not what
            // remains after the batch.
            const FrameValues& v = studio.frameValues();
            seen.push_back({f, v.phase, v.pathPhaseOffset, panel().label("panelAnimationNE").caption(),
                            panel().progressBar("pbAnimationFrames").position()});
            EXPECT_TRUE(studio.runState().frameBatch);
            // The counter carries this background only during the batch; expectIdle checks it is
            // gone afterwards.
            EXPECT_EQ(panel().label("panelAnimationNE").background(), (Rgb{0, 128, 128}));
            // The hook runs after the frame is drawn and before it is saved, so frame f is saved
            // with millisecond f: frame 3 ends in "__003", which frameFile rebuilds.
            host.clock.millisecond = f;
        });
        // "Draw" and "Make Frames" stay disabled while the frames' runs let events through.
        host.onEvents = [this] {
            for (const char* name : {"btnByParameters", "btnSecretButton"}) {
                // Set entries, so each button is recorded once however many event passes find it
                // enabled.
                if (panel().find(name)->enabled()) enabledDuringRun.insert(name);
            }
        };
        // The texts the status panel and the frame counter take, in turn.
        panel().setObserver([this](Control& c) {
            // changeTo drops a caption equal to the last one recorded, so each list holds only
            // real changes.
            if (c.name() == "StatusBar1") changeTo(statusTexts, c.caption());
            if (c.name() == "panelAnimationNE") changeTo(counterTexts, c.caption());
        });
    }
    // Runs the batch, each record starting from what the window shows before it.
    bool makeFrames(int n) {
        panel().trackBar("tbFrames").setPosition(n);
        // Cleared and reseeded on every call, so each list starts from what the window shows just
        // before the click.
        enabledDuringRun.clear();
        statusTexts = {status()};
        counterTexts = {panel().label("panelAnimationNE").caption()};
        return studio.guarded([&] { studio.btnSecretButtonClick(); });
    }
    void expectIdle() {
        // Both run flags are down and the frame values have returned to zero.
        EXPECT_FALSE(studio.runState().frameBatch);
        EXPECT_FALSE(studio.runState().running);
        EXPECT_EQ(studio.frameValues().phase, 0.0);
        EXPECT_EQ(studio.frameValues().pathPhaseOffset, 0.0);
        // All four controls that DisableThings turns off are enabled again.
        for (const char* name : {"btnSecretButton", "btnByParameters", "tbFrames", "labelFrames"}) {
            EXPECT_TRUE(panel().find(name)->enabled()) << name;
        }
        EXPECT_FALSE(panel().label("panelAnimationNE").hasBackground());
        EXPECT_EQ(panel().label("panelAnimationNE").caption(), "");
        EXPECT_EQ(panel().progressBar("pbAnimationFrames").position(), 0);
    }
    std::string frameFile(int f, const std::string& ext) {
        // Example: f = 4 appends "004" and f = 12 appends "012" to the first 19 characters of
        // kStamp, matching the millisecond the fixture's hook sets.
        return saved(ext, std::string(kStamp).substr(0, 19) + (f < 10 ? "00" : "0") + std::to_string(f));
    }

    static void changeTo(std::vector<std::string>& texts, const std::string& text) {
        if (texts.empty() || texts.back() != text) texts.push_back(text);
    }

    std::vector<FrameSeen> seen;
    std::set<std::string> enabledDuringRun;
    std::vector<std::string> statusTexts;
    std::vector<std::string> counterTexts;
};

struct BatchCase {
    const char* name;
    int frames;
    bool shiftPath;
};

class MakeFrames : public FrameBatchTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(MakeFrames, DrawsSavesAndClearsEveryFrameThenReturnsToIdle) {
    const BatchCase& c = GetParam();
    panel().checkBox("cbTTTTOffset").setChecked(c.shiftPath);
    draw();
    const kSVG* document = &studio.svg();
    ASSERT_TRUE(makeFrames(c.frames)) << host.messages.back();

    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.frames));
    // Seeded with the status after the run, which is empty.
    std::vector<std::string> expectedStatus = {""};
    for (int f = 1; f <= c.frames; ++f) {
        const FrameSeen& s = seen[static_cast<std::size_t>(f - 1)];
        EXPECT_EQ(s.frame, f);
        // framePhase is the library's own function, so the phase is checked against it exactly,
        // not against copied numbers.
        EXPECT_EQ(s.phase, framePhase(f, c.frames));
        // Example: frame 2 of 4 is shifted by 2 / 4 = 0.5; with the box clear the offset stays 0.
        EXPECT_EQ(s.pathPhaseOffset, c.shiftPath ? static_cast<double>(f) / c.frames : 0.0);
        EXPECT_EQ(s.counter, std::to_string(f));
        EXPECT_EQ(s.progress, f);
        // Only up to frame 9 is this the same as frameFile's padding; the cases here stop at 4.
        const std::string stamp = std::string(kStamp).substr(0, 19) + "00" + std::to_string(f);
        EXPECT_TRUE(consumersAccept(frameFile(f, ".svg")));
        EXPECT_TRUE(fs::exists(frameFile(f, ".ini")));
        expectedStatus.insert(expectedStatus.end(),
                              {"Making Frame " + std::to_string(f), "", savedStatus(true, false, stamp), ""});
    }
    // Two files per frame, an SVG and a snapshot, each under its own millisecond.
    EXPECT_EQ(written().size(), 2u * c.frames);
    EXPECT_EQ(statusTexts, expectedStatus);
    EXPECT_TRUE(enabledDuringRun.empty());
    // Same object address: the frames are drawn into the document the run made, not into a new
    // one.
    EXPECT_EQ(&studio.svg(), document);
    EXPECT_TRUE(host.messages.empty());
    expectIdle();
}

INSTANTIATE_TEST_SUITE_P(Batches, MakeFrames,
                         ::testing::Values(BatchCase{"oneFrame", 1, false}, BatchCase{"fourFrames", 4, false},
                                           BatchCase{"fourFramesShifted", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameBatchTest, TheFourPhasesSwingTheRadius) {
    panel().edit("editAnimationStartChangeRadius").setText("0.5");
    std::vector<double> radii;
    // Takes the fixture's hook's place, so seen stays empty here and the clock is not moved per
    // frame.
    studio.setFrameDrawnHook([&](int) { radii.push_back(studio.frameValues().radiusStart); });
    ASSERT_TRUE(makeFrames(4));
    // Trackbar positions are hundredths of the radius.
    const double r = panel().trackBar("tbStartRadius").position() / 100.0;
    ASSERT_EQ(radii.size(), 4u);
    EXPECT_DOUBLE_EQ(radii[0], r);
    // With a start change of 0.5 the four frames give r, r + 0.5, r, r - 0.5, so the second frame
    // adds the whole change and the fourth subtracts it.
    EXPECT_NEAR(radii[1], r + 0.5, 1e-12);
    EXPECT_NEAR(radii[2], r, 1e-12);
    EXPECT_NEAR(radii[3], r - 0.5, 1e-12);
}

TEST_F(FrameBatchTest, StopTickedBeforehandSkipsEveryFrameButCountsThemAll) {
    panel().checkBox("cbStopMakingFrames").setChecked(true);
    panel().label("StatusBar1").setCaption("Saved earlier");
    ASSERT_TRUE(makeFrames(3));
    EXPECT_TRUE(seen.empty());
    // No events are let through, so no frame's run was started.
    EXPECT_EQ(host.eventPasses, 0);
    EXPECT_TRUE(written().empty());
    // The counter still steps through every frame before it is cleared.
    EXPECT_EQ(counterTexts, (std::vector<std::string>{"", "1", "2", "3", ""}));
    EXPECT_EQ(statusTexts, (std::vector<std::string>{"Saved earlier", ""}));
    // The batch leaves the stop box ticked.
    EXPECT_TRUE(panel().checkBox("cbStopMakingFrames").checked());
    expectIdle();
}

TEST_F(FrameBatchTest, ABatchBeforeAnyRunDrawsIntoTheStartUpDocument) {
    ASSERT_TRUE(makeFrames(2));
    EXPECT_EQ(seen.size(), 2u);
    // The start-up document holds one polygon, so like a single-step run it gives no SVG, and each
    // frame writes only its snapshot.
    EXPECT_EQ(studio.svg().polygons.size(), 1u);
    EXPECT_EQ(written(),
              (std::set<std::string>{frameFile(1, ".ini").substr(dir.path().string().size() + 1),
                                     frameFile(2, ".ini").substr(dir.path().string().size() + 1)}));
    expectIdle();
}

TEST_F(FrameBatchTest, ALargerDrawingThanTheDocumentStaysInsideIt) {
    draw();
    // Raised only after the first run, so the batch draws more than that run's document was made
    // for.
    panel().trackBar("tbSteps").setPosition(4);
    panel().trackBar("tbGrainStart").setPosition(20);
    panel().trackBar("tbGrainEnd").setPosition(20);
    ASSERT_TRUE(makeFrames(1));
    ASSERT_EQ(studio.svg().polygons.size(), 4u);
    // Four polygons, one per step, each with 15 points.
    for (const kUlvexCurve& p : studio.svg().polygons) EXPECT_EQ(p.points.size(), 15u);
    EXPECT_TRUE(consumersAccept(frameFile(1, ".svg")));
}

struct BatchFailureCase {
    const char* name;
    // The empty string is tested through its first character, so "" means no field is changed.
    const char* field;  // an edit field given a text that is not a number; empty for none
    bool unusableFolder;
    const char* fieldLine = "";  // how the message names that field
};

class FailedFrame : public FrameBatchTest, public ::testing::WithParamInterface<BatchFailureCase> {};

TEST_P(FailedFrame, EndsTheBatchAndReturnsToIdle) {
    const BatchFailureCase& c = GetParam();
    draw();
    // "1,5x" cannot be read as a number, whichever decimal mark is used.
    if (*c.field) panel().edit(c.field).setText("1,5x");
    if (c.unusableFolder) {
        { std::ofstream(dir.file("plain")) << "plain"; }
        // The folder fails once the first frame is drawn, so that its save is what fails.
        studio.setFrameDrawnHook([this, drawn = studio.frameDrawnHook()](int f) {
            drawn(f);
            // Moved only after frame 1 is drawn, so it is frame 1's save, stamped "001", that
            // meets ENOTDIR.
            host.program = dir.file("plain") + "/draw.exe";
        });
    }
    const auto before = written();
    EXPECT_FALSE(makeFrames(3));
    ASSERT_EQ(host.messages.size(), 1u);
    if (*c.field) {
        EXPECT_EQ(host.messages[0],
                  std::string("'1,5x' is not a valid floating point value\n") + c.fieldLine);
        // A bad field stops the batch before any frame is drawn, so the fields are read before the
        // first run.
        EXPECT_TRUE(seen.empty());
    } else {
        EXPECT_EQ(host.messages[0],
                  ioErrorText(dir.file("plain") + "/draw" + std::string(kStamp).substr(0, 19) + "001.svg",
                              ENOTDIR));
        // The failure comes from the save of the one frame drawn, and the second frame never
        // starts.
        EXPECT_EQ(seen.size(), 1u);
    }
    // Taken after "plain" was written, so neither failure leaves any file of the batch behind.
    EXPECT_EQ(written(), before);
    expectIdle();
    // The draw button's caption is back to "Draw" after the failed batch.
    EXPECT_EQ(panel().button("btnByParameters").caption(), "Draw");
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedFrame,
                         ::testing::Values(BatchFailureCase{"changeField", "editAnimationEndChangeSmooth",
                                                            false, "Field: Smooth End change (Make Frames)"},
                                           BatchFailureCase{"pathField", "eYend", false,
                                                            "Field: Path B, y (Points tab)"},
                                           BatchFailureCase{"unusableFolder", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameBatchTest, AFailureCalledWithoutTheGuardStillLeavesTheWindowIdle) {
    panel().edit("editAnimationStartChangeAngle").setText("x");
    // Called without guarded, the ConversionError reaches the test, yet the checks below show the
    // window is idle again.
    EXPECT_THROW(studio.btnSecretButtonClick(), ConversionError);
    expectIdle();
}

TEST_F(FrameBatchTest, AClickOnTheImageDuringTheBatchStartsNoRun) {
    draw();
    const kSVG* document = &studio.svg();
    int clicks = 0;
    // Takes the place of the fixture's event handler; the first event pass acts as a click on the
    // image during the frame's run.
    host.onEvents = [&] {
        if (clicks++ == 0) studio.DrawOrStop();
    };
    ASSERT_TRUE(makeFrames(1));
    // The document is unchanged and only the one frame was seen, so the click started no run of
    // its own.
    EXPECT_EQ(&studio.svg(), document);
    EXPECT_EQ(seen.size(), 1u);
}

// A clock that reaches the next millisecond only on every n-th reading, or never (n = 0).
class SlowClockHost : public FakeHost {
public:
    SlowClockHost(std::string program, int readingsPerTick)
        : FakeHost(std::move(program)), readingsPerTick_(readingsPerTick) {}
    LocalTime localTime() override {
        // Returns the reading made before any advance: with n = 2 and the clock at 42, readings
        // give 42, 42, 43, 43, 44, and so on.
        const LocalTime now = clock;
        // readings_ is counted only when n is above zero, so a stuck clock never moves and never
        // divides by zero.
        if (readingsPerTick_ > 0 && ++readings_ % readingsPerTick_ == 0) ++clock.millisecond;
        return now;
    }

private:
    int readingsPerTick_;
    int readings_ = 0;
};

struct ClockCase {
    const char* name;
    int readingsPerTick;
    int frames;
    std::vector<int> milliseconds;  // of the stamps the frames are saved under
};

class FramesUnderASlowClock : public ::testing::TestWithParam<ClockCase> {
protected:
    // Not derived from OutputTest because the host must be a SlowClockHost; members are again
    // built in the order dir, host, studio.
    FramesUnderASlowClock() : host(dir.file("draw.exe"), GetParam().readingsPerTick), studio(host) {
        studio.FormCreate();
        studio.panel().trackBar("tbSteps").setPosition(2);
        studio.panel().trackBar("tbGrainStart").setPosition(5);
    }

    TempDir dir;
    SlowClockHost host;
    Studio studio;
};

// Frames quicker than the clock wait for the next millisecond rather than replace the files of
// the frame before; a clock that never moves on does not hold the batch up.
TEST_P(FramesUnderASlowClock, EveryFrameKeepsItsOwnFilesWhileTheClockMoves) {
    const ClockCase& c = GetParam();
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    studio.panel().trackBar("tbFrames").setPosition(c.frames);
    ASSERT_TRUE(studio.guarded([&] { studio.btnSecretButtonClick(); })) << host.messages.back();

    std::set<std::string> expected;
    for (int ms : c.milliseconds) {
        // "0" plus the two-digit millisecond gives the three-digit field, e.g. 42 gives "042".
        const std::string stamp = "20240305_14_07_09__0" + std::to_string(ms);
        expected.insert({"draw" + stamp + ".svg", "draw" + stamp + ".ini"});
    }
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    names.erase("draw.ini");
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(studio.runState().frameBatch);
}

INSTANTIATE_TEST_SUITE_P(Clocks, FramesUnderASlowClock,
                         ::testing::Values(ClockCase{"movingEverySecondReading", 2, 4, {42, 43, 44, 45}},
                                           ClockCase{"stuck", 0, 3, {42}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputTest, APlainSaveKeepsTheClocksStampEvenAfterAFrame) {
    // OutputTest installs no frame hook, so the clock stays at kStamp for the frame and for the
    // plain save after it.
    draw();
    panel().trackBar("tbFrames").setPosition(1);
    ASSERT_TRUE(studio.guarded([&] { studio.btnSecretButtonClick(); }));
    ASSERT_TRUE(save());
    // The plain save is named under kStamp, with an SVG and no path file.
    EXPECT_EQ(status(), savedStatus(true, false));
}

TEST_F(OutputTest, DisableAndEnableThingsTurnTheFourBatchControls) {
    const char* const names[] = {"btnSecretButton", "btnByParameters", "tbFrames", "labelFrames"};
    // Repaints are counted from here, so the check below sees only those the two calls add
    // together.
    const int repaints = host.repaints;
    studio.DisableThings();
    for (const char* name : names) EXPECT_FALSE(panel().find(name)->enabled()) << name;
    studio.EnableThings();
    for (const char* name : names) EXPECT_TRUE(panel().find(name)->enabled()) << name;
    EXPECT_EQ(host.repaints, repaints + 2);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// "Save to folder...": the files go there from now on, and the next start remembers it.
TEST_F(OutputTest, SaveWritesIntoTheChosenFolderRememberedAcrossStarts) {
    const std::string art = dir.file("art");
    fs::create_directory(art);
    twoPointPath();
    draw();
    // The second argument is passed as it stands; the save below shows the files then go to the
    // chosen folder.
    ASSERT_TRUE(studio.guarded([&] { studio.setSaveFolder(art, true); }));
    ASSERT_TRUE(save());
    const std::string base = art + "/draw" + kStamp;
    EXPECT_EQ(status(), "Saved " + base + ".svg, " + base + ".curve, " + base + ".ini");
    EXPECT_TRUE(fs::exists(base + ".svg"));
    // The key is the window's own: snapshots and the style sections never carry it.
    EXPECT_EQ(readBytes(base + ".ini").find("saveFolder"), std::string::npos);
    // The main settings file beside the program records the chosen folder.
    EXPECT_NE(readBytes(dir.file("draw.ini")).find("saveFolder=" + art), std::string::npos);

    // A new host for the same program and a new Studio, started after the folder was chosen.
    FakeHost nextHost(dir.file("draw.exe"));
    Studio next(nextHost);
    next.FormCreate();
    // The new Studio reads the chosen folder back at start-up.
    EXPECT_EQ(next.saveFolder(), art);
}

// Where they would go without a choice: beside the program here, the pictures folder when installed.
TEST_F(OutputTest, AFolderThatHasGoneIsSaidAndTheFilesGoWhereTheyWouldOtherwise) {
    const std::string art = dir.file("art");
    fs::create_directory(art);
    ASSERT_TRUE(studio.guarded([&] { studio.setSaveFolder(art, true); }));
    // The folder is removed after it was chosen, so the save finds it gone.
    fs::remove(art);
    ASSERT_TRUE(save());
    // The files land beside the program, under the usual names.
    EXPECT_TRUE(fs::exists(saved(".ini")));
    // The usual saved message, then a note naming the lost folder and where the files went
    // instead.
    EXPECT_EQ(status(), savedStatus(false, false) + " (the save folder " + art +
                            " is gone, so the files went to " + dir.file("") + ")");
}

TEST_F(OutputTest, ASinglePointPathIsSaidToo) {
    // A single point: the path file is skipped with its own reason, not the empty-path reason.
    studio.CurrentPath().AddPoint(1, 1);
    ASSERT_TRUE(save());
    EXPECT_NE(status().find("; no path file, as the path has a single point"), std::string::npos) << status();
}

}  // namespace
}  // namespace quill

/*
 * Drives the Studio's path handlers against a FakeHost, in the order a form would call them:
 * press, moves, release. Right-button strokes in Bezier mode record points and mark the bitmap.
 * Right clicks in path or rotation mode write endpoint fields, and loaders and generators replace
 * the current path and rebuild its smoothers. The fixture fixes a 600 × 600 canvas and a start
 * scale of 2, so pixel (px, py) reads as (-2 + px·4/600, 2 - py·4/600). The last two tests check
 * overlayMappingNote's text, both directly and after runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "engine/Canvas.h"
#include "geometry/Bezier.h"
#include "geometry/Curve.h"
#include "studio/OverlayNote.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

// Left button first, right second, as the left_button row {true, false} shows; strokes need the
// right one.
constexpr MouseButtons kRight{false, true};

class PathsTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so dir exists before its file path goes to
    // host, and host before studio is built on it.
    PathsTest() : host(dir.file("quillora")), studio(host) {
        studio.canvas().setDimensions(600, 600);
        // Position 200 is read as start scale 2, the view from -2 to 2 that every coordinate check
        // below relies on.
        studio.panel().trackBar("tbStartScale").setPosition(200);
        // The smoothing threshold in pixels: a move is recorded only when it lies farther than 30
        // from the last recorded point.
        studio.panel().trackBar("tbBezierMouse").setPosition(30);
    }

    ControlPanel& panel() { return studio.panel(); }
    const std::string& status() { return panel().label("StatusBar1").caption(); }

    // The handler is given only the buttons, so the position it reads must be placed in
    // host.pointer first.
    void moveTo(int x, int y) {
        host.pointer = {x, y};
        studio.Image1MouseMove(kRight);
    }
    void rightClickAt(int x, int y) {
        host.pointer = {x, y};
        studio.Image1ContextPopup();
    }
    // Blue, green, red of a bitmap pixel, rows from the top.
    std::vector<std::uint8_t> pixel(int x, int y) {
        // Each pixel takes three bytes, so column x starts at byte 3x of its row.
        const std::uint8_t* p = studio.canvas().bitmap.row(y) + 3 * x;
        return {p[0], p[1], p[2]};
    }
    void makeWavePath() {
        // Six points zig-zag (0,0), (1,1), (2,0) … (5,1); their smoothers give XAt(1) = 5, which
        // later tests use to show that a failed change kept them.
        for (int i = 0; i < 6; ++i) studio.CurrentPath().AddPoint(i, i % 2);
        studio.SetUpBezier();
    }

    TempDir dir;
    FakeHost host;
    Studio studio;
};

// The distance from the last recorded point must exceed "Bezier smoothing" (30) strictly.
TEST_F(PathsTest, StrokeRecordsOnlyMovesBeyondTheThreshold) {
    struct Row {
        const char* name;
        int dx, dy;
        int points;
    };
    // (18, -24) is exactly 30 long, like (30, 0), so both rows stay at one point; 31 and the far
    // move record a second.
    const Row rows[] = {
        {"exactly_30_across", 30, 0, 1}, {"31_across", 31, 0, 2}, {"exactly_30_diagonal", 18, -24, 1},
        {"31_down", 0, 31, 2},           {"no_move", 0, 0, 1},    {"far", -90, 200, 2},
    };
    panel().radio("rbSetBezier").setChecked(true);
    for (const Row& r : rows) {
        // The press empties the path, so each row starts from zero points whatever the last row
        // left.
        studio.Image1MouseDown(kRight);
        EXPECT_EQ(studio.CurrentPath().GetLength(), 0) << r.name;
        // The first move after the press is recorded at any distance and anchors the threshold for
        // the next one.
        moveTo(100, 100);
        moveTo(100 + r.dx, 100 + r.dy);
        ASSERT_EQ(studio.CurrentPath().GetLength(), r.points) << r.name;
        // The first point is pixel (100, 100) in real units: -2 + 100·4/600 ≈ -1.333 across, 2 -
        // 0.667 ≈ 1.333 up.
        EXPECT_DOUBLE_EQ(studio.CurrentPath().GetXofI(0), -2 + 100 * (4.0 / 600)) << r.name;
        EXPECT_DOUBLE_EQ(studio.CurrentPath().GetYofI(0), 2 - 100 * (4.0 / 600)) << r.name;
        studio.Image1MouseUp();
    }
}

// Each row breaks one condition for a stroke; the path must keep its single seeded point and
// StrokeMoved stay false.
TEST_F(PathsTest, StrokeNeedsTheRightButtonTheModeAndNoRun) {
    struct Row {
        const char* name;
        MouseButtons held;
        const char* mode;
        bool running;
    };
    const Row rows[] = {
        {"left_button", {true, false}, "rbSetBezier", false},
        {"path_mode", kRight, "rbSetPath", false},
        {"rotation_mode", kRight, "rbSetRotation", false},
        {"during_a_run", kRight, "rbSetBezier", true},
    };
    for (const Row& r : rows) {
        // One seeded point shows a wrongly started stroke, either as the press emptying it or as
        // the move adding to it.
        studio.CurrentPath().Empty();
        studio.CurrentPath().AddPoint(1, 1);
        panel().radio(r.mode).setChecked(true);
        // Marks a run as in progress without starting one.
        studio.runState().running = r.running;
        studio.Image1MouseDown(r.held);
        host.pointer = {200, 200};
        studio.Image1MouseMove(r.held);
        EXPECT_EQ(studio.CurrentPath().GetLength(), 1) << r.name;
        EXPECT_FALSE(studio.StrokeMoved()) << r.name;
    }
}

TEST_F(PathsTest, ReleaseAfterAStrokeRebuildsTheSmoothers) {
    panel().radio("rbSetBezier").setChecked(true);
    studio.Image1MouseDown(kRight);
    // x goes from 100 to 260 in steps of 40, each beyond the threshold of 30, so all five moves
    // record points.
    for (int i = 0; i < 5; ++i) moveTo(100 + 40 * i, 300);
    EXPECT_TRUE(studio.StrokeMoved());
    // While the stroke is open the smoothers are not ready; they are rebuilt on release.
    EXPECT_FALSE(studio.PlainSmoother().IsReady());
    studio.Image1MouseUp();
    EXPECT_FALSE(studio.StrokeMoved());
    EXPECT_TRUE(studio.PlainSmoother().IsReady());
    EXPECT_TRUE(studio.VariableSpeedSmoother().IsReady());
    // XAt(1) is the last point's x: pixel 260 gives -2 + 260·4/600 ≈ -0.267.
    EXPECT_DOUBLE_EQ(studio.PlainSmoother().XAt(1), -2 + 260 * (4.0 / 600));

    // A press and release without a move leaves the path empty and the smoothers as they were.
    studio.Image1MouseDown(kRight);
    studio.Image1MouseUp();
    // The press alone empties the path, so a stroke without moves leaves zero points.
    EXPECT_EQ(studio.CurrentPath().GetLength(), 0);
    EXPECT_TRUE(studio.PlainSmoother().IsReady());
}

TEST_F(PathsTest, StrokeLeavesATrailUnderThePointer) {
    panel().radio("rbSetBezier").setChecked(true);
    struct Row {
        bool white;
        std::vector<std::uint8_t> bgr;
    };
    // With cbWhite on, the trail is 255,0,0 in blue-green-red order; with it off, it is 0,255,255.
    for (const Row& r : {Row{true, {255, 0, 0}}, Row{false, {0, 255, 255}}}) {
        panel().checkBox("cbWhite").setChecked(r.white);
        studio.Image1MouseDown(kRight);
        moveTo(50, 60);
        moveTo(51, 60);  // too close to record, still marked
        EXPECT_EQ(studio.CurrentPath().GetLength(), 1);
        EXPECT_EQ(pixel(50, 60), r.bgr) << r.white;
        EXPECT_EQ(pixel(51, 60), r.bgr) << r.white;
        // Only row 60, where both marks lie, is pushed to the screen.
        EXPECT_EQ(host.lastShownRows, std::make_pair(60, 60));
    }
}

// In path and rotation modes a right click writes the endpoint whose radio is checked, then checks
// the other endpoint.
TEST_F(PathsTest, RightClicksSetEndpointsAlternately) {
    struct Mode {
        const char* button;
        const char* a;
        const char* b;
        const char* fields[4];
    };
    const Mode modes[] = {
        {"rbSetPath", "rbPathStart", "rbPathEnd", {"eXstart", "eYstart", "eXend", "eYend"}},
        {"rbSetRotation",
         "rbRotateStart",
         "rbRotateEnd",
         {"editRotateXStart", "editRotateYStart", "editRotateXEnd", "editRotateYEnd"}},
    };
    for (const Mode& m : modes) {
        panel().radio(m.button).setChecked(true);
        panel().radio(m.a).setChecked(true);
        // Pixel (0, 0) is the view's corner (-2, 2), written with three decimals.
        rightClickAt(0, 0);
        EXPECT_EQ(panel().edit(m.fields[0]).text(), "-2.000") << m.button;
        EXPECT_EQ(panel().edit(m.fields[1]).text(), "2.000") << m.button;
        EXPECT_TRUE(panel().radio(m.b).checked()) << m.button;
        EXPECT_FALSE(panel().radio(m.a).checked()) << m.button;
        rightClickAt(300, 300);
        EXPECT_EQ(panel().edit(m.fields[2]).text(), "0.000") << m.button;
        EXPECT_EQ(panel().edit(m.fields[3]).text(), "0.000") << m.button;
        EXPECT_TRUE(panel().radio(m.a).checked()) << m.button;
        EXPECT_FALSE(panel().radio(m.b).checked()) << m.button;
        // Pixel (100, 450) gives x = -2 + 100·4/600 = -1.333 and y = 2 - 450·4/600 = -1.000,
        // written to the start fields again because the second click switched back.
        rightClickAt(100, 450);
        EXPECT_EQ(panel().edit(m.fields[0]).text(), "-1.333") << m.button;
        EXPECT_EQ(panel().edit(m.fields[1]).text(), "-1.000") << m.button;
    }
}

TEST_F(PathsTest, RightClickInBezierModeChangesNoField) {
    panel().radio("rbSetBezier").setChecked(true);
    panel().edit("eXstart").setText("0.5");
    panel().edit("editRotateXStart").setText("0.5");
    rightClickAt(0, 0);
    EXPECT_EQ(panel().edit("eXstart").text(), "0.5");
    EXPECT_EQ(panel().edit("editRotateXStart").text(), "0.5");
    // Bezier mode neither writes the fields nor toggles the endpoint radios.
    EXPECT_TRUE(panel().radio("rbPathStart").checked());
    EXPECT_TRUE(panel().radio("rbRotateStart").checked());
}

TEST_F(PathsTest, ResetButtonsZeroTheirFieldsOnly) {
    for (const char* name : {"eXstart", "eYstart", "eXend", "eYend", "editRotateXStart", "editRotateYStart",
                             "editRotateXEnd", "editRotateYEnd"})
        panel().edit(name).setText("1.5");
    panel().radio("rbPathEnd").setChecked(true);
    // Writes "0" to the four path fields only; the rotation fields and the checked endpoint radio
    // stay as they were.
    studio.btnResetPathClick();
    for (const char* name : {"eXstart", "eYstart", "eXend", "eYend"})
        EXPECT_EQ(panel().edit(name).text(), "0");
    EXPECT_EQ(panel().edit("editRotateXStart").text(), "1.5");
    EXPECT_TRUE(panel().radio("rbPathEnd").checked());
    studio.btnResetRotateClick();
    for (const char* name : {"editRotateXStart", "editRotateYStart", "editRotateXEnd", "editRotateYEnd"})
        EXPECT_EQ(panel().edit(name).text(), "0");
}

TEST_F(PathsTest, LoadThroughTheDialog) {
    const std::string file = dir.file("drawn.curve");
    // Lines alternate x and y with CRLF endings, giving the points (0,0), (1,0), (2,1), (3,0),
    // (4,0).
    std::ofstream(file, std::ios::binary) << "0\r\n0\r\n1\r\n0\r\n2\r\n1\r\n3\r\n0\r\n4\r\n0\r\n";
    host.dialogAnswer = file;
    studio.btnLoadPathFromFileClick();
    ASSERT_TRUE(host.lastDialog.has_value());
    EXPECT_EQ(host.lastDialog->title, "Load an Ulvex path");
    EXPECT_EQ(host.lastDialog->folder, ".");
    EXPECT_EQ(host.lastDialog->filterName, "Ulvex paths (.curve)");
    EXPECT_EQ(host.lastDialog->pattern, "*.curve");
    EXPECT_EQ(studio.CurrentPath().GetLength(), 5);
    EXPECT_TRUE(studio.PlainSmoother().IsReady());
    // The last x is exactly 4, so comparing the doubles for equality holds.
    EXPECT_EQ(studio.PlainSmoother().XAt(1), 4.0);
    EXPECT_EQ(status(), "Loaded " + file);
}

TEST_F(PathsTest, CancelledOrFailedLoadKeepsTheSmoothers) {
    makeWavePath();
    panel().label("StatusBar1").setCaption("before");
    // With no answer the dialog counts as cancelled, and the six-point path stays.
    host.dialogAnswer.reset();
    studio.btnLoadPathFromFileClick();
    EXPECT_EQ(studio.CurrentPath().GetLength(), 6);

    const std::string file = dir.file("bad.curve");
    // One full point is read before "x" fails to convert.
    std::ofstream(file, std::ios::binary) << "1\r\n2\r\nx\r\n";
    host.dialogAnswer = file;
    EXPECT_THROW(studio.btnLoadPathFromFileClick(), ConversionError);
    // The path keeps the point read before the error, while the smoothers and the status still
    // come from the wave path: they change only after a complete load.
    EXPECT_EQ(studio.CurrentPath().GetLength(), 1);
    EXPECT_EQ(studio.PlainSmoother().XAt(1), 5.0) << "still the previous path's smoother";
    EXPECT_EQ(status(), "before");
}

// The dot of (1, 0) lands where a deposit there would colour, whatever the picture's height.
TEST_F(PathsTest, GeneratorMakesThePathAndShowsDots) {
    struct Row {
        int width, height;
        int column, bitmapRow;
    };
    // In both rows the dot of (1, 0) sits at column width/2 + height/4 and row height/2 - 1: 300 +
    // 150 and 299 for 600 × 600, 400 + 100 and 199 for 800 × 400.
    const Row rows[] = {{600, 600, 450, 299}, {800, 400, 500, 199}};
    panel().checkBox("cbShowPathDots").setChecked(true);
    for (auto [name, text] : {std::pair{"editPathCircleRadius", "1"},
                              {"editPathCircleBumps", "0"},
                              {"editPathCircleAmplitude", "0"}})
        panel().edit(name).setText(text);
    for (const Row& r : rows) {
        studio.canvas().setDimensions(r.width, r.height);
        host.pictureShows = 0;
        studio.btnPathMakeCircleClick();
        // 401 points, the same count the hypotrochoid generator gives below.
        EXPECT_EQ(studio.CurrentPath().GetLength(), 401);
        EXPECT_TRUE(studio.PlainSmoother().IsReady());
        EXPECT_EQ(status(), "Made new circle path");
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(pixel(r.column, r.bitmapRow), (std::vector<std::uint8_t>{255, 0, 0})) << r.height;
        // The picture is refreshed as the dots are placed, at least 100 times here.
        EXPECT_GE(host.pictureShows, 100);
    }
}

TEST_F(PathsTest, DotsOffChangeNoPixel) {
    panel().checkBox("cbShowPathDots").setChecked(false);
    // A copy of every byte before the run, compared whole afterwards.
    const std::vector<std::uint8_t> before = studio.canvas().bitmap.pixels;
    panel().edit("editPathHypotrochoidA").setText("1.5");
    panel().edit("editPathHypotrochoidB").setText(".5");
    panel().edit("editPathHypotrochoidH").setText("1");
    studio.btnPathMakeHypotrochoidClick();
    EXPECT_EQ(studio.CurrentPath().GetLength(), 401);
    EXPECT_EQ(studio.canvas().bitmap.pixels, before);
    EXPECT_EQ(host.pictureShows, 0);
}

// A refused path leaves path, smoothers and status; b = 0 empties the path silently.
TEST_F(PathsTest, GeneratorRefusals) {
    struct Row {
        const char* name;
        const char* a;
        const char* b;
        const char* h;
        const char* message;  // nullptr: none
        int points;
    };
    const Row rows[] = {
        {"empty_field", "1.5", "", "1", "Please fill in a, b and h with numbers. e.g 1, 0.5, -0.3", 6},
        {"overflow", "1e308", "1e308", "1", "Please fill in a, b and h with numbers. e.g 1, 0.5, -0.3", 6},
        {"b_zero", "1.5", "0", "1", nullptr, 0},
    };
    // Each row restarts from the wave path, so the counts and XAt(1) = 5 measure only what the
    // epitrochoid button did.
    for (const Row& r : rows) {
        studio.CurrentPath().Empty();
        makeWavePath();
        host.messages.clear();
        panel().label("StatusBar1").setCaption("before");
        panel().edit("editPathEpitrochoidA").setText(r.a);
        panel().edit("editPathEpitrochoidB").setText(r.b);
        panel().edit("editPathEpitrochoidH").setText(r.h);
        studio.btnMakePathEpitrochoidClick();
        EXPECT_EQ(studio.CurrentPath().GetLength(), r.points) << r.name;
        EXPECT_EQ(host.messages, r.message ? std::vector<std::string>{r.message} : std::vector<std::string>{})
            << r.name;
        EXPECT_EQ(status(), "before") << r.name;
        // Even the b_zero row, which empties the path, leaves the wave path's smoothers in place.
        EXPECT_EQ(studio.PlainSmoother().XAt(1), 5.0) << r.name;
    }
}

// Index i shows panel i of the list below and hides the other three; index -1 hides all four and
// gives one message.
TEST_F(PathsTest, SelectorShowsOnePanel) {
    const char* panels[] = {"panelPathHypotrochoid", "panelPathCircle", "panelPathLissajous",
                            "panelPathEpitrochoid"};
    ListControl& selector = panel().list("comboPathSelecter");
    for (int chosen = 0; chosen < 4; ++chosen) {
        selector.setItemIndex(chosen);
        studio.comboPathSelecterChange();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(panel().label(panels[i]).visible(), i == chosen) << chosen;
    }
    EXPECT_TRUE(host.messages.empty());
    selector.setItemIndex(-1);
    studio.comboPathSelecterChange();
    for (const char* name : panels) EXPECT_FALSE(panel().label(name).visible()) << name;
    EXPECT_EQ(host.messages, std::vector<std::string>{"Error with path selection."});
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// The start scale is the bar position over 100 (150 → 1.5, 37 → 0.37); a square picture still at
// its start scale gives no note, and each mismatch adds its own clause.
TEST(OverlayNote, SaysHowTheMarksAndTheClicksDiffer) {
    struct Row {
        const char* name;
        int w, h, startPosition;
        double current;
        const char* note;
    } rows[] = {
        {"square at the start scale", 600, 600, 200, 2.0, ""},
        {"wide", 1200, 600, 200, 2.0,
         "Path overlay: on this 1200 \u00d7 600 picture the marks show where a run draws, while right clicks "
         "read the view as a square from -2 to 2, so a click can land away from its mark"},
        {"scale moved on", 800, 800, 150, 3.25,
         "Path overlay: the marks use the start scale 1.5, the picture's current scale is 3.25"},
        {"both", 600, 900, 37, 2.0,
         "Path overlay: on this 600 \u00d7 900 picture the marks show where a run draws, while right clicks "
         "read the view as a square from -0.37 to 0.37, so a click can land away from its mark; the marks "
         "use "
         "the start scale 0.37, the picture's current scale is 2"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(overlayMappingNote(r.w, r.h, r.startPosition, r.current), r.note) << r.name;
}

// On a square picture the note stays quiet while a run keeps the start scale, and speaks once
// a run has moved the scale on towards another end scale.
TEST(OverlayNote, FollowsTheScaleARunEndsAt) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio studio(host);
    // Built without the fixture, so the canvas and bars stay as FormCreate leaves them.
    studio.FormCreate();
    const auto note = [&] {
        return overlayMappingNote(studio.canvas().width(), studio.canvas().height(),
                                  studio.panel().trackBar("tbStartScale").position(),
                                  studio.canvas().currentScale);
    };
    // Three steps keep each run short.
    studio.panel().trackBar("tbSteps").setPosition(3);
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    EXPECT_EQ(note(), "");
    // End position 300 moves the scale away from the start scale of 2 over the steps; the note
    // then names the last step's scale, which begins with 3.
    studio.panel().trackBar("tbEndScale").setPosition(300);
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    EXPECT_NE(studio.canvas().currentScale, 2.0);  // the last step's scale
    EXPECT_NE(note().find("the marks use the start scale 2, the picture's current scale is 3."),
              std::string::npos)
        << note();
}

}  // namespace
}  // namespace quill

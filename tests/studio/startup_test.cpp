// Start-up (FormCreate) in a fresh program folder, with and without a settings file and a
// path file beside the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "geometry/Bezier.h"
#include "geometry/Curve.h"
#include "output/Svg.h"
#include "settings/Styles.h"
#include "studio/Studio.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

// Unlike the other fixture, this one does not call FormCreate, so a test can first put a settings
// file (program name plus ".ini") or a path file (plus ".curve") beside the program.
class StartUp : public ::testing::Test {
protected:
    StartUp() : host(dir.file("quillora")), studio(host) {}

    // The stream is opened in binary so that "\r\n" endings reach the file unchanged.
    void put(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    ControlPanel& panel() { return studio.panel(); }
    // Both helpers dereference the result of find, so the name must be a control on the panel.
    bool shown(const char* name) { return panel().find(name)->visible(); }
    const std::string& caption(const char* name) { return panel().find(name)->caption(); }

    TempDir dir;
    FakeHost host;
    Studio studio;
};

// Start-up with no files beside the program must use only built-in values, and must neither report
// nor write anything.
TEST_F(StartUp, FirstStartWithoutFiles) {
    studio.FormCreate();
    // FormCreate asks the host to lower the process priority, which the fake only records.
    EXPECT_TRUE(host.priorityLowered);
    // The default style's internal name is "sine", while the selector shows its display text "Sine
    // Wobble".
    EXPECT_EQ(studio.currentStyle(), "sine");
    EXPECT_EQ(panel().list("comboStyleSelector").text(), "Sine Wobble");
    EXPECT_EQ(panel().list("TabControl1").itemIndex(), 0);
    // Of the tab panels listed, only panelFunction is visible, which matches tab index 0 being
    // selected.
    EXPECT_TRUE(shown("panelFunction"));
    for (const char* name :
         {"panelColors", "panelStartEnd", "panelPoints", "panelSVG", "panelPaths", "panelAnimation"})
        EXPECT_FALSE(shown(name)) << name;

    // The captions use different formats per label: radii and the end amount with two decimals,
    // counts and colour values as whole numbers.
    const std::pair<const char*, const char*> labels[] = {
        {"labelSteps", "50"},       {"labelStartRadius", "0.50"},
        {"labelEndRadius", "1.75"}, {"labelPercentToComplete", "100"},
        {"labelGrainEnd", "10"},    {"labelLissaDelta", "0"},
        {"labelRocks", "0"},        {"labelRockerAmountStart", "1"},
        {"labelAmountEnd", "5.00"}, {"labelStartMaxRed", "255"},
        {"labelBezierMouse", "30"},
    };
    for (const auto& [name, text] : labels) EXPECT_EQ(caption(name), text) << name;
    // The start swatch is red with grey text and the end swatch is blue, as painted from the
    // first-start colour trackbars.
    const Label& start = panel().label("labelStartColorSwatch");
    const Label& end = panel().label("labelEndColorSwatch");
    EXPECT_EQ(start.background(), (Rgb{255, 0, 0}));
    EXPECT_EQ(start.textColor(), (Rgb{170, 170, 170}));
    EXPECT_EQ(end.background(), (Rgb{0, 0, 255}));

    // With no path file loaded, the path is empty and the smoother is not ready. The SVG still
    // holds one polygon with a single point.
    EXPECT_EQ(studio.CurrentPath().GetLength(), 0);
    EXPECT_FALSE(studio.PlainSmoother().IsReady());
    ASSERT_EQ(studio.svg().polygons.size(), 1u);
    EXPECT_EQ(studio.svg().polygons.front().GetCount(), 1);
    // The last stroke position starts at -10, -10, off the picture.
    EXPECT_EQ(studio.LastStrokeX(), -10);
    EXPECT_EQ(studio.LastStrokeY(), -10);
    EXPECT_EQ(studio.canvas().currentScale, 2.0);
    EXPECT_FALSE(studio.runState().running);

    // The picture is 600 by 600, and every byte is 255 before anything is drawn.
    const Bitmap& picture = studio.canvas().bitmap;
    EXPECT_EQ(picture.width, 600);
    EXPECT_EQ(picture.height, 600);
    EXPECT_TRUE(
        std::all_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint8_t b) { return b == 255; }));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("quillora.ini")));  // start-up writes nothing
}

// name is written as style= in [start]; position is the selector index expected after start-up;
// delta tells whether the Lissajous delta controls are shown.
struct StoredStyle {
    const char* name;
    int position;  // -1: no entry of that name
    bool delta;
};

// The parameterised fixture reuses StartUp, so FormCreate has still not run when each case writes
// its settings file.
class StartUpStyle : public StartUp, public ::testing::WithParamInterface<StoredStyle> {};

// Start-up shows the style-dependent controls for every style, unlike a switch.
TEST_P(StartUpStyle, ShowsTheStyleDependentControls) {
    // The file holds only the [start] section, so every style's own settings stay at their
    // defaults.
    put("quillora.ini", std::string("[start]\nstyle=") + GetParam().name + "\n");
    studio.FormCreate();
    // A stored name that matches a style without regard to case is that style.
    const int position = GetParam().position;
    // A name with no matching entry ("Sinus") is kept exactly as stored. A matching one becomes
    // the internal name of the entry at that position, so "Ellipses" becomes entry 4's.
    EXPECT_EQ(studio.currentStyle(),
              position < 0 ? GetParam().name : styleList()[std::size_t(position)].internal);
    EXPECT_EQ(panel().list("comboStyleSelector").itemIndex(), position);
    // These controls are shown after start-up for every stored style, even one that matches no
    // entry.
    for (const char* name :
         {"comboEllipseWidth", "comboEllipseHeight", "tbRockerAmountStart", "tbRockerAmountEnd",
          "labelRockerAmountStart", "labelRockerAmountEndLabel", "labelRockerLabel", "tbRocks", "labelRocks",
          "labelRocksLabel", "Panel8", "rbSetPath"})
        EXPECT_TRUE(shown(name)) << name;
    // In this table the delta controls are hidden only for the ellipses entry.
    EXPECT_EQ(shown("tbLissaDelta"), GetParam().delta);
    EXPECT_EQ(shown("labelLissaDelta"), GetParam().delta);
    // At start-up the delta range is 0 to 20 even for lissajous, whereas a switch to Lissajous
    // narrows it to 1 to 8.
    const TrackBar& delta = panel().trackBar("tbLissaDelta");
    EXPECT_EQ(delta.min(), 0);
    EXPECT_EQ(delta.max(), 20);
    EXPECT_EQ(panel().trackBar("tbSteps").max(), 200);
    EXPECT_EQ(panel().trackBar("tbEndIota").min(), -540);
}

// Test names come from the stored name. "Ellipses" and "ellipses" differ in case, so the names
// stay unique.
INSTANTIATE_TEST_SUITE_P(Stored, StartUpStyle,
                         ::testing::Values(StoredStyle{"sine", 0, true}, StoredStyle{"line", 2, true},
                                           StoredStyle{"circles", 3, true}, StoredStyle{"ellipses", 4, false},
                                           StoredStyle{"lissajous", 5, true},
                                           StoredStyle{"vondu1383", 7, true},
                                           StoredStyle{"Ellipses", 4, false},
                                           StoredStyle{"LissaJOUS", 5, true}, StoredStyle{"Sinus", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hand-edited "style=Sine" opens a window that draws the sine section's settings, and
// the next save stores the style's own name.
TEST_F(StartUp, AStyleNameInAnyLetterCaseDrawsThatStyle) {
    // The [sine] section is found under the internal name even though the stored style reads
    // "Sine".
    put("quillora.ini", "[start]\nstyle=Sine\n[sine]\nsteps=7\n");
    studio.FormCreate();
    EXPECT_EQ(panel().list("comboStyleSelector").text(), "Sine Wobble");
    EXPECT_EQ(panel().trackBar("tbSteps").position(), 7);
    // guarded returns true when the call raised no error. A successful draw leaves some byte of
    // the picture other than 255.
    ASSERT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    const auto& pixels = studio.canvas().bitmap.pixels;
    EXPECT_FALSE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 255; }));
    // By the time the draw returns, the file on disk holds the internal name and no longer the
    // hand-edited spelling.
    std::ifstream in(dir.file("quillora.ini"));
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("style=sine"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("style=Sine"), std::string::npos) << stored;
}

// The trackbar ranges are set before the file is read. So steps=500 is clamped to the maximum of
// 200, StartIota=-500 fits the range starting at -540, and lissaDelta=0 fits the start-up range of
// 0 to 20.
TEST_F(StartUp, RangesComeBeforeTheLoadAndThePictureAfterTheSizeLists) {
    put("quillora.ini",
        "[start]\nstyle=lissajous\n[lissajous]\nsteps=500\nStartIota=-500\nlissaDelta=0\n"
        "imageWidth=0\nimageHeight=3\n");
    studio.FormCreate();
    // The image lists store an index: imageWidth=0 picks 400 and imageHeight=3 picks 700. The
    // bitmap then has that size, so it is built after the lists are loaded.
    EXPECT_EQ(panel().trackBar("tbSteps").position(), 200);
    EXPECT_EQ(panel().trackBar("tbStartIota").position(), -500);
    EXPECT_EQ(caption("labelStartIota"), "-500");
    EXPECT_EQ(panel().trackBar("tbLissaDelta").position(), 0);
    EXPECT_EQ(studio.canvas().width(), 400);
    EXPECT_EQ(studio.canvas().height(), 700);
    EXPECT_EQ(studio.canvas().bitmap.width, 400);
    EXPECT_EQ(studio.canvas().bitmap.height, 700);
}

TEST_F(StartUp, PathFileBesideTheProgramIsLoadedAndSmoothed) {
    // The file holds one number per line, x then y, with "\r\n" endings. Ten numbers give five
    // points: (-1,0), (0,1), (1,0), (2,1), (3,0). So point 1 is (0,1).
    put("quillora.curve", "-1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n2\r\n1\r\n3\r\n0\r\n");
    studio.FormCreate();
    ASSERT_EQ(studio.CurrentPath().GetLength(), 5);
    EXPECT_EQ(studio.CurrentPath().GetXofI(1), 0.0);
    EXPECT_EQ(studio.CurrentPath().GetYofI(1), 1.0);
    EXPECT_TRUE(studio.PlainSmoother().IsReady());
    EXPECT_TRUE(studio.VariableSpeedSmoother().IsReady());
    EXPECT_TRUE(host.messages.empty());
}

// A bad path file is reported once; the points before the bad line stay, unsmoothed, and
// the rest of start-up still runs.
TEST_F(StartUp, BadPathFileIsReportedAndStartUpGoesOn) {
    put("quillora.curve", "-1\r\n0\r\nx\r\n1\r\n");
    put("quillora.ini", "[sine]\nsteps=7\n");
    studio.FormCreate();
    EXPECT_EQ(host.messages, std::vector<std::string>{"'x' is not a valid floating point value\nFile: " +
                                                      dir.file("quillora.curve") + ", line 3"});
    // The single point read before the error stays, but no smoother is prepared from it.
    EXPECT_EQ(studio.CurrentPath().GetLength(), 1);
    EXPECT_FALSE(studio.PlainSmoother().IsReady());
    // The settings file is still read after the path error. With no [start] section, the default
    // style's [sine] section supplies steps=7.
    EXPECT_EQ(panel().trackBar("tbSteps").position(), 7);
    EXPECT_EQ(studio.canvas().bitmap.width, 600);
}

// A handler that fails inside a run's event pass reports its error, but the run goes on
// with its "Stop" button, so the next click stops it instead of starting another run.
TEST_F(StartUp, AFailureDuringARunLeavesTheRunInCharge) {
    // onEvents runs inside every processEvents call, and eventPasses counts those calls, so the
    // script acts at fixed moments of the run started below.
    studio.FormCreate();
    put("bad.curve", "1\r\nx\r\n");
    // dialogAnswer makes openFile return this path without showing a dialog.
    host.dialogAnswer = dir.file("bad.curve");
    Button& draw = panel().button("btnByParameters");
    host.onEvents = [&] {
        if (host.eventPasses == 3) {
            EXPECT_FALSE(studio.guarded([&] { studio.btnLoadPathFromFileClick(); }));
            EXPECT_TRUE(studio.runState().running);
            EXPECT_EQ(draw.caption(), "Stop");
            EXPECT_FALSE(panel().button("btnSecretButton").enabled());
        }
        if (host.eventPasses == 5) {
            // A second DrawOrStop during the run stops it rather than starting another.
            EXPECT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
        }
    };
    EXPECT_TRUE(studio.guarded([&] { studio.DrawOrStop(); }));
    // Exactly five event passes mean the run ended after the stop without passing through events
    // again.
    EXPECT_EQ(host.eventPasses, 5);
    EXPECT_EQ(host.messages, std::vector<std::string>{"'x' is not a valid floating point value\nFile: " +
                                                      dir.file("bad.curve") + ", line 2"});
    EXPECT_FALSE(studio.runState().running);
    EXPECT_EQ(draw.caption(), "Draw");
}

// The same inside the frame batch, whose runs let events through as well: the batch keeps
// its flag, its disabled buttons and its frames.
TEST_F(StartUp, AFailureDuringTheFrameBatchLeavesTheBatchInCharge) {
    // With steps=3 and two frames the batch is short. btnSecretButtonClick starts it, and its runs
    // call processEvents as well.
    put("quillora.ini", "[start]\nstyle=sine\n[sine]\nsteps=3\nAnimationNumberOfFrames=2\n");
    studio.FormCreate();
    put("bad.curve", "1\r\nx\r\n");
    host.dialogAnswer = dir.file("bad.curve");
    bool failedOnce = false;
    // failedOnce limits the failure to the first event pass. Later passes return at once, so the
    // batch can finish both frames.
    host.onEvents = [&] {
        if (failedOnce) return;
        failedOnce = true;
        EXPECT_FALSE(studio.guarded([&] { studio.btnLoadPathFromFileClick(); }));
        EXPECT_TRUE(studio.runState().frameBatch);
        EXPECT_FALSE(panel().button("btnByParameters").enabled());
        EXPECT_FALSE(panel().button("btnSecretButton").enabled());
    };
    EXPECT_TRUE(studio.guarded([&] { studio.btnSecretButtonClick(); }));
    EXPECT_EQ(host.messages, std::vector<std::string>{"'x' is not a valid floating point value\nFile: " +
                                                      dir.file("bad.curve") + ", line 2"});
    EXPECT_EQ(panel().label("StatusBar1").caption(), "");  // frame 2 ran, saved and cleared
    EXPECT_FALSE(studio.runState().frameBatch);
    // Once the batch ends, its flag is cleared and the Draw button is enabled again.
    EXPECT_TRUE(panel().button("btnByParameters").enabled());
}

}  // namespace
}  // namespace quill

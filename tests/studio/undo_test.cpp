// Undo and redo put back the exact earlier values of every control a step touched, which
// replaying handlers cannot do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/Curve.h"
#include "studio/NumberFields.h"
#include "studio/Studio.h"
#include "studio/StyleReset.h"
#include "studio/UndoStack.h"
#include "support/FakeHost.h"

namespace quill {
namespace {

using test::FakeHost;
using test::TempDir;

// The UndoStack lives beside the Studio rather than inside it. Each change therefore goes through
// step, which brackets it with begin and end as the window does.
class Undo : public ::testing::Test {
protected:
    Undo() : host(dir.file("quillora")), studio(host) { studio.FormCreate(); }

    // One step, as the window makes it around a user's change.
    template <class F>
    void step(F&& change, const char* what = "change") {
        // begin captures the control values before the change. end then records a step named what,
        // which undoText reports, and only if something differs.
        stack.begin(studio);
        change();
        stack.end(studio, what);
    }
    ControlPanel& panel() { return studio.panel(); }
    int pos(const char* name) { return panel().trackBar(name).position(); }

    TempDir dir;
    FakeHost host;
    Studio studio;
    UndoStack stack;
};

// Three position changes inside one step make a single entry, so after one undo nothing is left to
// undo. The label follows the position both ways.
TEST_F(Undo, TrackBarDragIsOneStepWithItsLabel) {
    const int before = pos("tbStartRadius");
    step([&] {
        for (int p : {60, 70, 80}) panel().trackBar("tbStartRadius").setPosition(p);
    });
    ASSERT_TRUE(stack.undo(studio));
    EXPECT_EQ(pos("tbStartRadius"), before);
    EXPECT_EQ(panel().label("labelStartRadius").caption(), "0.50");
    EXPECT_FALSE(stack.canUndo());
    ASSERT_TRUE(stack.redo(studio));
    EXPECT_EQ(pos("tbStartRadius"), 80);
    EXPECT_EQ(panel().label("labelStartRadius").caption(), "0.80");
}

TEST_F(Undo, LockBoxTickPutsBackBothEndsExactly) {
    // These positions are set outside any step, so they are the base state and no undo goes past
    // them.
    panel().trackBar("tbStartBumps").setPosition(3);
    panel().trackBar("tbEndBumps").setPosition(9);
    step([&] { panel().checkBox("cbBumps").setChecked(true); });  // copies start onto end
    EXPECT_EQ(pos("tbEndBumps"), 3);
    step([&] { panel().trackBar("tbStartBumps").setPosition(5); });  // the locked pair moves together
    EXPECT_EQ(pos("tbEndBumps"), 5);

    // The first undo takes back only the locked move, leaving both ends at 3.
    ASSERT_TRUE(stack.undo(studio));
    EXPECT_EQ(pos("tbStartBumps"), 3);
    EXPECT_EQ(pos("tbEndBumps"), 3);
    // The second undo restores the unticked box and the end's 9 together with its label, because
    // values are put back directly.
    ASSERT_TRUE(stack.undo(studio));
    EXPECT_FALSE(panel().checkBox("cbBumps").checked());
    EXPECT_EQ(pos("tbStartBumps"), 3);
    EXPECT_EQ(pos("tbEndBumps"), 9);  // a replayed untick would have copied 3 onto it
    EXPECT_EQ(panel().label("labelEndBumps").caption(), "9");
}

// The start always copies onto the end, even when the end (120) is above it. Undo returns the
// end's own earlier value rather than the start's.
TEST_F(Undo, GrainStartDoesNotOverwriteTheEndGrainOnUndo) {
    panel().trackBar("tbGrainEnd").setPosition(120);
    const int start = pos("tbGrainStart");
    step([&] { panel().trackBar("tbGrainStart").setPosition(80); });
    EXPECT_EQ(pos("tbGrainEnd"), 80);
    stack.undo(studio);
    EXPECT_EQ(pos("tbGrainStart"), start);
    EXPECT_EQ(pos("tbGrainEnd"), 120);
}

// One step changes a list, a box, a radio, an edit and a trackbar. Undo restores each of them, the
// radio's group partner, the panel's multiplier field and the swatch colour.
TEST_F(Undo, ListsBoxesRadiosFieldsAndSwatch) {
    const Rgb swatch = panel().label("labelStartColorSwatch").background();
    const bool alternate = panel().checkBox("cbNewColor").checked();
    step([&] {
        panel().list("cbStepColorMultiplier").choose(7);
        panel().checkBox("cbNewColor").setChecked(!alternate);
        panel().radio("rbUseBezier").setChecked(true);
        panel().edit("eXstart").setText("1.25");
        panel().trackBar("tbStartMaxRed").setPosition(3);
    });
    EXPECT_EQ(panel().stepColorMultiplier, 7);
    stack.undo(studio);
    // Index 1 is the multiplier's first-start choice, and the field returns to 1 with it.
    EXPECT_EQ(panel().list("cbStepColorMultiplier").itemIndex(), 1);
    EXPECT_EQ(panel().stepColorMultiplier, 1);
    EXPECT_EQ(panel().checkBox("cbNewColor").checked(), alternate);
    EXPECT_TRUE(panel().radio("rbStraightPath").checked());
    EXPECT_FALSE(panel().radio("rbUseBezier").checked());
    EXPECT_EQ(panel().edit("eXstart").text(), "-2");
    EXPECT_EQ(panel().label("labelStartColorSwatch").background(), swatch);
}

TEST_F(Undo, StyleSwitchComesBackWithItsRangesAndVisibility) {
    // Position 15 is valid under the start-up range of 0 to 20. Hiding comboEllipseWidth before
    // the step makes its visibility part of the captured state.
    panel().trackBar("tbLissaDelta").setPosition(15);
    panel().list("comboEllipseWidth").setVisible(false);
    step([&] {
        panel().list("comboStyleSelector").choose(5);  // "Lissajous": delta range 1..8
        studio.comboStyleSelectorChange();
    });
    EXPECT_EQ(studio.currentStyle(), "lissajous");
    EXPECT_EQ(panel().trackBar("tbLissaDelta").max(), 8);
    // Undo brings back the style, the range with maximum 20, the position 15 (outside Lissajous's
    // 1 to 8) and the hidden list. Redo shows the list again as the switch did.
    stack.undo(studio);
    EXPECT_EQ(studio.currentStyle(), "sine");
    EXPECT_EQ(panel().list("comboStyleSelector").text(), "Sine Wobble");
    EXPECT_EQ(panel().trackBar("tbLissaDelta").max(), 20);
    EXPECT_EQ(pos("tbLissaDelta"), 15);
    EXPECT_FALSE(panel().list("comboEllipseWidth").visible());
    stack.redo(studio);
    EXPECT_EQ(studio.currentStyle(), "lissajous");
    EXPECT_TRUE(panel().list("comboEllipseWidth").visible());
}

TEST_F(Undo, PathChangeIsUndoneAndNothingIsRecordedForNoChange) {
    // The two points are set outside a step. The circle generator then replaces them with 401
    // points, and undo puts the original two back.
    studio.CurrentPath().Points = {{0, 0}, {1, 1}};
    step([&] { studio.btnPathMakeCircleClick(); });
    EXPECT_EQ(studio.CurrentPath().GetLength(), 401);
    stack.undo(studio);
    ASSERT_EQ(studio.CurrentPath().GetLength(), 2);
    EXPECT_EQ(studio.CurrentPath().GetXofI(1), 1.0);

    // After clear, an empty step records nothing because end finds no difference.
    stack.clear();
    step([] {});
    EXPECT_FALSE(stack.canUndo());
}

// undoText gives the name passed to step. A new step after an undo drops the redo entry.
TEST_F(Undo, NewStepDropsRedoAndRunsBlockUndo) {
    step([&] { panel().trackBar("tbSteps").setPosition(20); }, "Steps");
    EXPECT_EQ(stack.undoText(), "Steps");
    stack.undo(studio);
    step([&] { panel().trackBar("tbSteps").setPosition(30); });
    EXPECT_FALSE(stack.canRedo());
    // While runState().running is set, undo refuses and returns false, but the entry is kept, so
    // it succeeds once the flag is cleared.
    studio.runState().running = true;
    EXPECT_FALSE(stack.undo(studio));
    studio.runState().running = false;
    EXPECT_TRUE(stack.undo(studio));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// numberFieldProblem returns an empty reason for text that is a number, and otherwise a reason
// containing the says fragment.
TEST(NumberFields, ProblemsFollowTheNumberRules) {
    struct Case {
        const char* text;
        char separator;
        const char* says;  // part of the reason; "" when the text is a number
    };
    // Surrounding spaces, a leading separator and an exponent are accepted. The separator must be
    // the one given: "1,5" with '.' names '.', and "1.5" with ',' names ','. "1E999" is refused as
    // too large.
    const Case cases[] = {
        {"1.5", '.', ""},         {" -2 ", '.', ""},       {".5", '.', ""},
        {"2E-3", '.', ""},        {"", '.', "Empty"},      {"   ", '.', "Empty"},
        {"1,5", '.', "'.'"},      {"1.5", ',', "','"},     {"abc", '.', "digits"},
        {"1.2.3", '.', "digits"}, {"1E", '.', "exponent"}, {"1E999", '.', "too large"},
    };
    for (const Case& c : cases) {
        const std::string why = numberFieldProblem(c.text, c.separator);
        if (*c.says == 0)
            EXPECT_EQ(why, "") << c.text;
        else
            EXPECT_NE(why.find(c.says), std::string::npos) << c.text << ": " << why;
    }
    EXPECT_EQ(numberFieldNames().size(), 23u);
}

// Every field a run, a generator or the frame batch reads is named as the window shows it:
// its caption and its tab, never the control's inner name.
TEST(NumberFields, EveryFieldHasItsCaption) {
    // The list is the 23 number fields plus eight animation change fields, built from Start or End
    // with each of four quantities.
    std::vector<std::string> names(numberFieldNames().begin(), numberFieldNames().end());
    for (const char* end : {"Start", "End"})
        for (const char* quantity : {"Radius", "Angle", "Bumps", "Smooth"})
            names.push_back(std::string("editAnimation") + end + "Change" + quantity);
    std::vector<std::string> captions;
    // Each caption must differ from the inner name, end with its tab or with "(Make Frames)", and
    // be unique among all captions checked so far.
    for (const std::string& name : names) {
        const std::string caption = fieldCaption(name);
        EXPECT_NE(caption, name);
        EXPECT_TRUE(caption.ends_with(" tab)") || caption.ends_with("(Make Frames)")) << caption;
        EXPECT_EQ(std::count(captions.begin(), captions.end(), caption), 0) << caption;
        captions.push_back(caption);
    }
    EXPECT_EQ(fieldCaption("editPathCircleBumps"), "Circle Bumps (Path tab)");
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A first Studio on the same host captures the first-start panel. Its FormCreate writes no file,
// so the second Studio starts from the same state.
TEST(StyleReset, OnlyTheCurrentStyleGoesBackToFirstStartValues) {
    TempDir dir;
    FakeHost host(dir.file("quillora"));
    Studio fresh(host);
    fresh.FormCreate();
    const PanelState firstStart = capturePanel(fresh);

    Studio studio(host);
    studio.FormCreate();
    ControlPanel& panel = studio.panel();
    // Another style's stored section must survive.
    panel.list("comboStyleSelector").choose(1);
    studio.comboStyleSelectorChange();
    panel.trackBar("tbSteps").setPosition(77);
    panel.list("comboStyleSelector").choose(0);
    studio.comboStyleSelectorChange();

    panel.trackBar("tbSteps").setPosition(12);
    panel.trackBar("tbEndMaxBlue").setPosition(3);
    panel.edit("eXstart").setText("1.5");
    panel.trackBar("tbBezierMouse").setPosition(64);  // common to every style: kept
    // The reset puts the current style's controls back, including derived displays such as
    // labelSteps and the start swatch. tbBezierMouse, which is common to every style, keeps 64,
    // and the style stays sine.
    resetStyleToDefaults(studio);

    const PanelState now = capturePanel(studio);
    for (const char* name : {"tbSteps", "tbEndMaxBlue", "eXstart", "labelSteps", "labelStartColorSwatch"})
        EXPECT_TRUE(now.at(name) == firstStart.at(name)) << name;
    EXPECT_EQ(panel.trackBar("tbBezierMouse").position(), 64);
    EXPECT_EQ(studio.currentStyle(), "sine");

    // Switching to style 1 again loads 77, which shows the reset left that style's stored section
    // untouched.
    panel.list("comboStyleSelector").choose(1);
    studio.comboStyleSelectorChange();
    EXPECT_EQ(panel.trackBar("tbSteps").position(), 77);
}

}  // namespace
}  // namespace quill

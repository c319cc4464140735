/*
 * Tests the run arithmetic (the step count from the slider, the stop index from the draw percent,
 * and the ellipse factors) and then runDraw end to end. The Run fixture drives runDraw against
 * CountingHooks, which logs each drawn polygon and its vertices and counts passes, shows and
 * progress. Each test reads those counts, the vertices or the canvas store back afterwards. The
 * tests cover where a run stops, how values ramp from start to end, that a stop request or a
 * thrown exception still clears state.running, and that several threads leave the same store as a
 * fill written at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "base/Pi.h"
#include "base/WorkerTeam.h"
#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "engine/EngineFakes.h"

namespace quill {
namespace {

using test::CountingHooks;

// The rows give stepCount(s) = 3s - 2 (50 gives 148, 200 gives 598). The stop index is about
// percent of n: 10% of 148 is 14.8, giving 15, and 1% of 598 is 5.98, giving 6. A percent over 100
// goes past n (150% of 148 gives 222).
TEST(RunNumbers, StepCountAndStopIndex) {
    struct Row {
        int steps, percent, n, stop;
    } rows[] = {
        {1, 100, 1, 1}, {50, 10, 148, 15}, {50, 100, 148, 148}, {50, 150, 148, 222}, {200, 1, 598, 6}};
    for (const Row& r : rows) {
        EXPECT_EQ(stepCount(r.steps), r.n);
        EXPECT_EQ(stopIndexFor(r.n, r.percent), r.stop) << r.steps << " " << r.percent;
    }
}

// Each factor here is 0.25 plus the squared sine of (step / n) times its argument. Step 0 gives
// 0.25. Step 37 of 148 is a quarter, so 2 pi gives sin(pi/2)^2 = 1 and pi gives sin(pi/4)^2 = 0.5.
TEST(RunNumbers, EllipseFactorsFromTheStepFraction) {
    const FrameValues none;
    const double pi = static_cast<double>(kPi);
    const EllipseFactors first = ellipseFactors(0, 148, pi, 2 * pi, none);
    EXPECT_EQ(first.width, 0.25);
    EXPECT_EQ(first.height, 0.25);
    const EllipseFactors quarter = ellipseFactors(37, 148, 2 * pi, pi, none);  // sin(pi/2)^2, sin(pi/4)^2
    EXPECT_NEAR(quarter.width, 1.25, 1e-15);
    EXPECT_NEAR(quarter.height, 0.75, 1e-15);
    FrameValues offsets;
    offsets.ellipseWidthOffset = 2 * pi;
    // The width offset adds to the width argument: an argument of 0 with an offset of 2 pi gives
    // the same 1.25 as an argument of 2 pi.
    EXPECT_NEAR(ellipseFactors(37, 148, 0, 0, offsets).width, 1.25, 1e-15);
}

// A run of style 1 with radius 0 at the origin: vertex 0 of each step lies at (r, 0).
class Run : public ::testing::Test {
protected:
    // Start and end values are equal, so every step draws the same shape unless a test changes one
    // end.
    void SetUp() override {
        canvas.setDimensions(600, 600);
        canvas.store.fill(255);
        p.style = DrawingStyle::SineWobble;
        p.n = 148;
        p.stopIndex = 148;
        p.radiusStart = p.radiusEnd = 0.5;
        p.grainStart = p.grainEnd = 2;
        p.limitStart = p.limitEnd = 1;
        p.amountStart = p.amountEnd = 1;
        p.scaleStart = p.scaleEnd = 2;
        hooks.live.rockerStart = hooks.live.rockerEnd = 0;
        // runDraw is entered as though a run had been started, and each test checks that the flag
        // is cleared at the end.
        state.running = true;
    }
    void run() { runDraw(canvas, p, frame, state, hooks); }
    std::vector<int> drawnSteps() const { return hooks.log.polygons(); }
    // Gives the indices 0 to last inclusive, to compare with the logged polygon indices.
    static std::vector<int> upTo(int last) {
        std::vector<int> v(static_cast<std::size_t>(last) + 1);
        std::iota(v.begin(), v.end(), 0);
        return v;
    }
    Canvas canvas;
    DrawParameters p;
    FrameValues frame;
    RunState state;
    CountingHooks hooks;
};

// With n = 1 the single step uses the start values, so radiusEnd is never seen and vertex 0 sits
// at x = 0.5.
TEST_F(Run, OneStepDrawsTheStartValuesAndPassesOnce) {
    p.n = 1;
    p.stopIndex = 1;
    p.radiusEnd = 1.75;
    int progressSeen = 0;
    hooks.onEvents = [&](int) { progressSeen = hooks.progress; };
    run();
    EXPECT_EQ(drawnSteps(), upTo(0));
    EXPECT_EQ(hooks.log.vertices.front().x, 0.5);
    // There are n + 1 passes: one per step plus a closing pass. Progress reads 2 while events run
    // and is reset to 0 once the run ends.
    EXPECT_EQ(hooks.passes, 2);
    EXPECT_EQ(progressSeen, 2);
    EXPECT_EQ(hooks.progress, 0);
    EXPECT_FALSE(state.running);
}

// The stop index here is 15, yet steps 0 to 16 are drawn over 17 passes.
TEST_F(Run, DrawPercentStopsOneStepPastTheStopIndex) {
    p.stopIndex = stopIndexFor(148, 10);
    run();
    EXPECT_EQ(drawnSteps(), upTo(16));
    EXPECT_EQ(hooks.passes, 17);
    EXPECT_EQ(hooks.progress, 0);
    EXPECT_FALSE(state.running);
}

// Without eachStep there are 2 shows. With it there are 150, which is the 148 steps plus the same
// 2.
TEST_F(Run, FullRunDrawsEveryStepAndShowsTheRightNumberOfTimes) {
    struct Row {
        bool eachStep;
        int shows;
    } rows[] = {{false, 2}, {true, 150}};
    for (const Row& r : rows) {
        // The hooks are replaced for each row so that counts from the previous run do not carry
        // over.
        hooks = CountingHooks{};
        hooks.eachStep = r.eachStep;
        run();
        EXPECT_EQ(drawnSteps(), upTo(147));
        EXPECT_EQ(hooks.passes, 149);
        EXPECT_EQ(hooks.shows, r.shows) << r.eachStep;
    }
}

// eachStep is true only between the events of step 9 and those of step 10. That adds one show to
// the two a run always makes.
TEST_F(Run, DrawEachStepIsReadAfterEveryStep) {
    hooks.onEvents = [&](int i) { hooks.eachStep = i == 9; };
    run();
    EXPECT_EQ(hooks.shows, 3);  // step 0, step 10, the end
}

// The request is set during step 5, so step 5 is still drawn and nothing after it.
TEST_F(Run, StopRequestEndsTheRunAfterItsStep) {
    hooks.onEvents = [&](int i) {
        if (i == 5) state.stopRequest = true;
    };
    run();
    EXPECT_EQ(drawnSteps(), upTo(5));
    EXPECT_EQ(hooks.shows, 2);
    EXPECT_EQ(hooks.progress, 0);
    EXPECT_FALSE(state.running);
}

// Each step is already one delta past the start. Step 0 is 0.5 + 1.25/148, about 0.50845, and step
// 147 lands exactly on 1.75.
TEST_F(Run, ValuesGrowLinearlyFromTheFirstDeltaOn) {
    p.radiusEnd = 1.75;
    run();
    for (int i = 0; i < 148; ++i) {
        const double r = hooks.log.of(i).front().x;
        EXPECT_NEAR(r, 0.5 + (i + 1) * 1.25 / 148, 1e-13) << i;
    }
    EXPECT_NEAR(hooks.log.of(147).front().x, 1.75, 1e-13);
}

// The scale lives on the canvas and is advanced on every pass, including the closing one, so it
// ends one delta beyond scaleEnd.
TEST_F(Run, ScaleIsSharedAndKeepsTheLastStepsValue) {
    p.scaleStart = 1;
    p.scaleEnd = 3;
    double scaleAtStep0 = 0;
    hooks.onEvents = [&](int i) {
        if (i == 0) scaleAtStep0 = canvas.currentScale;
    };
    run();
    EXPECT_NEAR(scaleAtStep0, 1 + 2.0 / 148, 1e-15);
    EXPECT_NEAR(canvas.currentScale, 3 + 2.0 / 148, 1e-13);  // the pass i = N adds once more
}

// With iota pi and radius 0, each vertex is twice the rotation centre. A fixed centre stays at
// rotateAx (-1, giving -2). A moving centre ends at rotateBx (1, giving 2).
TEST_F(Run, RotationCentreMovesOnlyWhenAsked) {
    p.radiusStart = p.radiusEnd = 0;
    p.iotaStart = p.iotaEnd = static_cast<double>(kPi);  // vertex = 2 x rotation centre
    p.rotateAx = -1;
    p.rotateBx = 1;
    struct Row {
        bool move;
        double lastX;
    } rows[] = {{false, -2}, {true, 2}};
    for (const Row& r : rows) {
        hooks = CountingHooks{};
        hooks.live.rockerStart = hooks.live.rockerEnd = 0;
        p.moveRotation = r.move;
        run();
        EXPECT_NEAR(hooks.log.of(147).front().x, r.lastX, 1e-12) << r.move;
    }
}

// Bits 16 and up of the recorded colour hold the red byte, the same packing as 247 * 65536 in the
// step tests.
TEST_F(Run, ColourGoesFromStartToEnd) {
    p.colourStart[0] = 0;
    p.colourEnd[0] = 250;
    p.amountStart = p.amountEnd = 10;
    run();
    // Amount 10, k = 2: white drops by 80 unless the floor stops it first.
    EXPECT_EQ(hooks.log.of(0).front().colour >> 16, 175u);
    EXPECT_EQ(hooks.log.of(147).front().colour >> 16, 255u);
}

// The run notes its threads for the work done after it (the picture's encoding); the
// reference run takes one.
TEST_F(Run, ARunNotesItsThreadsForTheWorkAfterIt) {
    // n = 4 keeps both runs short. The thread count in RunOptions is recorded for a normal run,
    // and a reference run records 1.
    p.n = 4;
    runDraw(canvas, p, frame, state, hooks, RunOptions{false, 3});
    EXPECT_EQ(WorkerTeam::lastRunThreads(), 3);
    runDraw(canvas, p, frame, state, hooks, RunOptions{true, 3});
    EXPECT_EQ(WorkerTeam::lastRunThreads(), 1);
}

// "Clear" between steps: its fill is written (by the run's team) before the next step
// deposits, so the picture is the one a fill written at once gives.
TEST_F(Run, AClearBetweenStepsIsWrittenBeforeTheNextStep) {
    // Grain 80 and a growing radius give each step many vertices, so later steps cover pixels the
    // clears reset.
    p.grainStart = p.grainEnd = 80;
    p.radiusEnd = 1.5;
    std::vector<double> stores[2];
    for (const bool atOnce : {false, true}) {
        canvas.store.fill(255);
        hooks = CountingHooks{};
        hooks.onEvents = [&](int step) {
            // The store is cleared at steps 20, 70 and 120.
            if (step % 50 != 20) return;
            canvas.store.fill(255);
            if (atOnce) canvas.store.writePendingFill();
        };
        state.running = true;
        runDraw(canvas, p, frame, state, hooks, RunOptions{false, 2, 1});
        for (int plane = 0; plane < 3; ++plane)
            stores[atOnce].insert(stores[atOnce].end(), canvas.store.plane(plane),
                                  canvas.store.plane(plane) + 600 * 600);
    }
    // Both stores must match exactly, value for value.
    EXPECT_TRUE(stores[0] == stores[1]);
    // Ensures that later steps did deposit, so the equality above is not between two blank
    // pictures.
    EXPECT_FALSE(canvas.store.holdsOnly(255));
}

// The exception leaves runDraw unchanged, and the running flag is still cleared on the way out.
TEST_F(Run, FailureLeavesNoRunningFlag) {
    hooks.onEvents = [](int) { throw std::runtime_error("window failed"); };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_FALSE(state.running);
}

}  // namespace
}  // namespace quill

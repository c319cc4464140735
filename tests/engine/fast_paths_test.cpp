// The run's faster paths (tables of sines and cosines, the deposit's jump, the white-sample
// memo) against the reference run that takes every function afresh and walks every pass:
// the same store, bit for bit, and the same vertices and colours, over random settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Canvas.h"
#include "engine/DrawRun.h"
#include "engine/EngineFakes.h"
#include "engine/StepTables.h"
#include "support/RunReference.h"

namespace quill {
namespace {

using test::CountingHooks;

class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        s_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    double between(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t s_;
};

struct RunCase {
    DrawParameters p;
    FrameValues frame;
    LiveSettings live;
};

// Settings as the track bars and lists give them, often with start and end equal so that
// the tables are reused, sometimes ramping so that they are not.
RunCase randomSetup(Rng& r) {
    RunCase s;
    DrawParameters& p = s.p;
    p.style = static_cast<DrawingStyle>(1 + r.below(8));
    p.n = 3 * (2 + r.below(6)) - 2;
    p.stopIndex = p.n;
    p.pathAx = r.between(-2, 0);
    p.pathBx = r.between(0, 2);
    p.pathAy = r.between(-1, 1);
    p.pathBy = r.between(-1, 1);
    p.rotateAx = r.between(-1, 1);
    p.rotateBx = r.between(-1, 1);
    p.moveRotation = r.below(2) == 0;
    p.iotaStart = r.between(-1, 1);
    p.iotaEnd = r.below(2) ? p.iotaStart : r.between(-1, 1);
    p.radiusStart = r.between(0.1, 2);
    p.radiusEnd = r.below(2) ? p.radiusStart : r.between(0.1, 2);
    p.bumpsStart = r.below(8);
    p.bumpsEnd = r.below(2) ? p.bumpsStart : r.below(8);
    p.smoothStart = 2 + r.below(10);
    p.smoothEnd = r.below(2) ? p.smoothStart : 2 + r.below(10);
    p.limitStart = r.below(5);
    p.limitEnd = r.below(2) ? p.limitStart : r.below(12);
    p.grainStart = 2 + r.below(40);
    p.grainEnd = r.below(2) ? p.grainStart : 2 + r.below(40);
    for (int c = 0; c < 3; ++c) {
        p.colourStart[c] = r.below(256);
        p.colourEnd[c] = r.below(256);
    }
    p.amountStart = r.below(1000) / 100.0 + 0.01;
    p.amountEnd = r.below(2) ? p.amountStart : r.below(1000) / 100.0 + 0.01;
    p.alternateColouring = r.below(2) == 0;
    p.ellipseA = 3.141592653589793 * r.below(9);
    p.ellipseB = 3.141592653589793 * r.below(9);
    p.lissaPhase = r.below(2) ? 0.0 : 3.141592653589793 / (1 + r.below(8));
    LiveSettings& l = s.live;
    l.use31 = r.below(2) == 0;
    l.wobbleRotation = r.below(2) == 0;
    l.ellipseWidth = r.below(9);
    l.ellipseHeight = r.below(9);
    l.lissaDelta = 1 + r.below(8);
    l.rocks = r.below(4);
    l.stepColorMultiplier = r.below(3);
    l.thetaColorMultiplier = r.below(3);
    if (r.below(3) == 0) {
        s.frame.phase = r.between(0, 6.28);
        s.frame.lissaOffset = r.between(-0.5, 0.5);
        s.frame.ellipseWidthOffset = r.between(-0.5, 0.5);
        s.frame.rocksOffset = r.between(-0.5, 0.5);
    }
    return s;
}

struct Outcome {
    std::vector<double> store;
    std::vector<test::RecordedVertex> vertices;
};

using Runner = void (*)(Canvas&, const DrawParameters&, const FrameValues&, RunState&, RunHooks&,
                        const RunOptions&);

Outcome runWith(const RunCase& s, int side, const RunOptions& options, Runner run = runDraw) {
    Canvas canvas;
    canvas.setDimensions(side, side);
    canvas.store.fill(255);
    CountingHooks hooks;
    hooks.live = s.live;
    RunState state;
    state.running = true;
    run(canvas, s.p, s.frame, state, hooks, options);
    Outcome o;
    for (int plane = 0; plane < 3; ++plane)
        o.store.insert(o.store.end(), canvas.store.plane(plane),
                       canvas.store.plane(plane) + static_cast<std::size_t>(side) * side);
    o.vertices = hooks.log.vertices;
    return o;
}

void expectSame(const Outcome& want, const Outcome& got, int seed) {
    ASSERT_EQ(want.store.size(), got.store.size());
    EXPECT_EQ(std::memcmp(want.store.data(), got.store.data(), want.store.size() * sizeof(double)), 0)
        << "store, case " << seed;
    ASSERT_EQ(want.vertices.size(), got.vertices.size()) << "case " << seed;
    for (std::size_t k = 0; k < want.vertices.size(); ++k) {
        const auto& a = want.vertices[k];
        const auto& b = got.vertices[k];
        const bool same = a.polygon == b.polygon && a.vertex == b.vertex && a.colour == b.colour &&
                          std::memcmp(&a.x, &b.x, sizeof a.x) == 0 &&
                          std::memcmp(&a.y, &b.y, sizeof a.y) == 0;
        ASSERT_TRUE(same) << "case " << seed << ", vertex " << k;
    }
}

TEST(FastPaths, RandomRunsGiveTheReferenceBytes) {
    Rng r(977);
    for (int c = 0; c < 300; ++c) {
        const RunCase s = randomSetup(r);
        expectSame(runWith(s, 120, RunOptions{true}), runWith(s, 120, RunOptions{}), c);
    }
}

// The white-cell shortcut, the prefetch and the paired sine against the run without them
// (kept in support/RunReference.h), on one thread and shared: the frame phase is +0 in most
// cases, -0 or another angle in the rest, so both forms of the weights are taken.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int kKeptRunCases = 40;  // the sanitized builds run far slower
#else
constexpr int kKeptRunCases = 120;
#endif

TEST(FastPaths, RandomRunsGiveTheKeptRunsBytes) {
    Rng r(5150);
    for (int c = 0; c < kKeptRunCases; ++c) {
        RunCase s = randomSetup(r);
        if (c % 8 == 0) s.frame.phase = -0.0;
        if (c % 2 == 0) {
            s.p.grainStart = 40 + r.below(120);  // outlines long enough to share
            s.p.grainEnd = r.below(2) ? s.p.grainStart : 40 + r.below(120);
        }
        const int side = c % 3 == 0 ? 40 : 130;
        const Outcome kept = runWith(s, side, RunOptions{}, reference::runDraw);
        expectSame(kept, runWith(s, side, RunOptions{}), c);
        const int threads = 2 + c % 2;
        expectSame(runWith(s, side, RunOptions{false, threads}, reference::runDraw),
                   runWith(s, side, RunOptions{false, threads, c % 4 == 0 ? 1 : 128}), c);
    }
}

// Several threads share each step: the same store and the same vertices as one thread and
// as the reference, with outlines of hundreds of vertices (shared out) and a few (not).
TEST(FastPaths, ThreadsGiveTheBytesOfOneThread) {
    Rng r(4242);
    for (int c = 0; c < 60; ++c) {
        RunCase s = randomSetup(r);
        s.p.grainStart = 40 + r.below(200);
        s.p.grainEnd = r.below(2) ? s.p.grainStart : 40 + r.below(200);
        if (c % 10 == 0) s.p.grainStart = s.p.grainEnd = 10;  // too few vertices to share
        const int side = c % 3 == 0 ? 40 : 150;               // a small picture: many vertices per pixel
        const Outcome one = runWith(s, side, RunOptions{});
        if (c % 4 == 0) expectSame(runWith(s, side, RunOptions{true}), one, c);
        expectSame(one, runWith(s, side, RunOptions{false, 2}), c);
        expectSame(one, runWith(s, side, RunOptions{false, 3 + c % 3}), c);
    }
}

// Every step shared out, however few its vertices (blocks and parts then hold one or none).
TEST(FastPaths, EveryStepSharedGivesTheBytesOfOneThread) {
    Rng r(99);
    for (int c = 0; c < 100; ++c) {
        const RunCase s = randomSetup(r);
        expectSame(runWith(s, 60, RunOptions{}), runWith(s, 60, RunOptions{false, 1 + c % 4, 1}), c);
    }
}

// A step with a coordinate that cannot become a pixel is drawn on one thread, so the
// reports come in vertex order and the deposits before them are kept.
TEST(FastPaths, ThreadsReportUnmappableCoordinatesAsOneThread) {
    Rng r(7);
    RunCase s = randomSetup(r);
    s.p.style = DrawingStyle::SineWobble;
    s.p.grainStart = s.p.grainEnd = 100;
    s.p.radiusStart = 0.5;
    s.p.radiusEnd = 1e300;  // the last steps land beyond any pixel index
    const auto run = [&](int threads, std::vector<int>& reports) {
        Canvas canvas;
        canvas.setDimensions(80, 80);
        canvas.store.fill(255);
        canvas.onMappingError = [&](const std::exception&) {
            reports.push_back(static_cast<int>(reports.size()));
        };
        CountingHooks hooks;
        hooks.live = s.live;
        RunState state;
        state.running = true;
        runDraw(canvas, s.p, s.frame, state, hooks, RunOptions{false, threads});
        Outcome o;
        for (int plane = 0; plane < 3; ++plane)
            o.store.insert(o.store.end(), canvas.store.plane(plane), canvas.store.plane(plane) + 80 * 80);
        o.vertices = hooks.log.vertices;
        return o;
    };
    std::vector<int> oneReports, twoReports;
    const Outcome one = run(1, oneReports);
    expectSame(one, run(2, twoReports), 0);
    EXPECT_GT(oneReports.size(), 0u);
    EXPECT_EQ(oneReports.size(), twoReports.size());
}

// A step whose operands repeat reuses its tables; a changed operand builds them anew.
TEST(FastPaths, TablesAreKeyedByEveryOperand) {
    StepTables t;
    const StepTables::Angles& a = t.angles(0.1);
    const int built = t.builds;
    EXPECT_EQ(&t.angles(0.1), &a);
    t.wobble(a, false, 3.0);
    t.wobble(a, false, 3.0);
    EXPECT_EQ(t.builds, built + 1);
    t.wobble(a, true, 3.0);
    t.wobble(a, false, 3.5);
    EXPECT_EQ(t.builds, built + 3);
    EXPECT_EQ(t.extra(a, DrawingStyle::SineWobble, 0, 0, 0, 0, 0, 0), nullptr);
    t.extra(a, DrawingStyle::Test, 2, 3, 1, 0, 0.25, 0);
    t.extra(a, DrawingStyle::Test, 2, 3, 1, 0, 0.25, 0);
    t.extra(a, DrawingStyle::Test, 2, 3, 1, 0, 0.25, -0.0);
    EXPECT_EQ(t.builds, built + 5);
    t.angles(0.2);
    EXPECT_EQ(t.builds, built + 6);
}

}  // namespace
}  // namespace quill

/*
 * Checks kBezier, both as built by buildSmoother from a kCurve path and as set up by hand with
 * Setup, AddKnot and Calculate. The tests cover states in which XAt and YAt must answer 0, and the
 * layout of control points and sections for five knots. They also check arc-length measuring,
 * clamping of the fraction t, coincident points, the from-origin measure that makes the speed
 * vary, and the FindSection and Interpolate helpers.
 */
#include "geometry/Bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/Curve.h"
#include "geometry/Smoother.h"

namespace quill {
namespace {

kCurve pathOf(const std::vector<kCoord>& points) {
    kCurve c;
    for (const kCoord& p : points) c.AppendCoord(p);
    return c;
}

// Five uneven points, so that each segment has a different length and direction.
const std::vector<kCoord> kWave = {{-1.5, 0.2}, {-0.5, 1.0}, {0.3, -0.7}, {1.1, 0.4}, {1.8, -1.2}};

// Each case builds a fresh object through its factory, so no state carries over between cases.
struct NotReadyCase {
    const char* name;
    std::function<std::unique_ptr<kBezier>()> make;
};

void addKnots(kBezier& b, int count) {
    // Adds count knots, passing i and i * i for each.
    for (int i = 0; i < count; ++i) b.AddKnot(i, i * i);
}

// Each state in which XAt and YAt must return 0.
const NotReadyCase kNotReady[] = {
    {"fresh", [] { return std::make_unique<kBezier>(); }},
    {"set_up_not_calculated",
     [] {
         auto b = std::make_unique<kBezier>();
         // Set up for 5 knots and given all 5, but Calculate is never called.
         b->Setup(5, 100);
         addKnots(*b, 5);
         return b;
     }},
    {"too_few_knots",
     [] {
         auto b = std::make_unique<kBezier>();
         b->Setup(5, 100);
         addKnots(*b, 4);
         // Calculate returns 0.0 when the number of knots differs from the one passed to Setup,
         // whether fewer or more.
         EXPECT_EQ(b->Calculate(false), 0.0);
         return b;
     }},
    {"too_many_knots",
     [] {
         auto b = std::make_unique<kBezier>();
         b->Setup(5, 100);
         addKnots(*b, 7);
         EXPECT_EQ(b->Calculate(false), 0.0);
         return b;
     }},
    {"one_knot_announced",
     [] {
         auto b = std::make_unique<kBezier>();
         // Setup refuses a single knot.
         EXPECT_FALSE(b->Setup(1, 100));
         addKnots(*b, 1);
         b->Calculate(false);
         return b;
     }},
    {"path_of_1",
     [] {
         // Paths of 1, 2 and 4 points from buildSmoother give curves that are not ready; five
         // points is the smallest path that works here.
         return buildSmoother(pathOf({{1, 1}}), false);
     }},
    {"path_of_2",
     [] {
         return buildSmoother(pathOf({{1, 1}, {2, 2}}), true);
     }},
    {"path_of_4",
     [] {
         return buildSmoother(pathOf({{1, 1}, {2, 2}, {3, 1}, {4, 0}}), false);
     }},
};

TEST(Bezier, NotReadyAnswersZero) {
    for (const NotReadyCase& c : kNotReady) {
        const std::unique_ptr<kBezier> b = c.make();
        for (double t : {0.0, 0.5, 1.0}) {
            EXPECT_EQ(b->XAt(t), 0.0) << c.name << " t=" << t;
            EXPECT_EQ(b->YAt(t), 0.0) << c.name << " t=" << t;
        }
        // Set up but not calculated is still ready: it answers 0 because nothing is measured.
        EXPECT_EQ(b->IsReady(), c.name == std::string("set_up_not_calculated")) << c.name;
    }
}

TEST(Bezier, FivePointsGiveFourMeasuredSegments) {
    const auto b = buildSmoother(pathOf(kWave), false);
    ASSERT_TRUE(b->IsReady());
    // 4 segments * 3 control points + 1 closing point = 13, since neighbouring segments share
    // their joints.
    ASSERT_EQ(b->ControlPoints.size(), 13u);
    ASSERT_EQ(b->Sections.size(), 4u);
    EXPECT_EQ(b->ControlPoints.front().X, kWave.front().X);
    EXPECT_EQ(b->ControlPoints.back().Y, kWave.back().Y);
    // The joint of segments 0 and 1 lies at (K0 + 4 K1 + K2) / 6.
    EXPECT_DOUBLE_EQ(b->ControlPoints[3].X, (kWave[0].X + 4 * kWave[1].X + kWave[2].X) / 6);
    EXPECT_DOUBLE_EQ(b->ControlPoints[3].Y, (kWave[0].Y + 4 * kWave[1].Y + kWave[2].Y) / 6);
    // Each CumulativeLength is the running total including its own section: lengths 1 and 2 give 1
    // and 3.
    double running = 0;
    for (const Section& s : b->Sections) {
        EXPECT_GT(s.SegmentLength, 0.0);
        running += s.SegmentLength;
        EXPECT_DOUBLE_EQ(s.CumulativeLength, running);
    }
    EXPECT_EQ(b->TotalLength, b->Sections.back().CumulativeLength);
    EXPECT_EQ(b->SamplesPerSegment, 100);
}

// A straight path measures its own length, and the middle of the way is its middle.
TEST(Bezier, StraightPathMeasuresItsLength) {
    // Evenly spaced points on a line, whose joints lie on the points themselves.
    const auto b = buildSmoother(pathOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), false);
    EXPECT_NEAR(b->TotalLength, 4.0, 1e-12);
    EXPECT_NEAR(b->XAt(0.5), 2.0, 1e-12);
    EXPECT_EQ(b->YAt(0.5), 0.0);
}

TEST(Bezier, FractionIsClampedToTheEnds) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        double t;
        kCoord expected;
    };
    const Row rows[] = {
        {"one", 1.0, kWave.back()},           {"above_one", 1.5, kWave.back()},
        {"infinite", inf, kWave.back()},      {"zero", 0.0, kWave.front()},
        {"below_zero", -0.5, kWave.front()},  {"minus_infinite", -inf, kWave.front()},
        {"not_a_number", nan, kWave.front()},
    };
    // Clamping must hold for both ways of measuring.
    for (bool fromOrigin : {false, true}) {
        const auto b = buildSmoother(pathOf(kWave), fromOrigin);
        for (const Row& r : rows) {
            EXPECT_EQ(b->XAt(r.t), r.expected.X) << r.name << " fromOrigin=" << fromOrigin;
            EXPECT_EQ(b->YAt(r.t), r.expected.Y) << r.name << " fromOrigin=" << fromOrigin;
        }
    }
}

TEST(Bezier, CoincidentPointsGiveThatPoint) {
    const kCoord p(0.7, -0.3);
    const auto b = buildSmoother(pathOf({p, p, p, p, p, p}), false);
    for (const Section& s : b->Sections) EXPECT_EQ(s.SegmentLength, 0.0);
    // With all six points equal, every length is 0, and FindSection(0) gives 4.
    EXPECT_EQ(b->FindSection(0.0), 4);
    for (double t : {0.0, 0.3, 1.0}) {
        EXPECT_EQ(b->XAt(t), p.X) << t;
        EXPECT_EQ(b->YAt(t), p.Y) << t;
    }
}

// Measured from the origin, a segment's first chord starts at the origin, so on a straight
// path leading away from it each segment grows by its start's distance, and the run slows.
TEST(Bezier, VariableSpeedIsSlowerFarFromTheOrigin) {
    const kCurve path = pathOf({{1, 0}, {3, 0}, {5, 0}, {7, 0}, {9, 0}});
    const auto plain = buildSmoother(path, false);
    const auto variable = buildSmoother(path, true);
    for (int k = 0; k < 4; ++k) {
        // SegmentX(k, 0) is segment k's starting x, here 1, 3, 5 and 7, so the variable lengths
        // are 2 + start: 3, 5, 7, 9, with a total of 24.
        EXPECT_NEAR(variable->Sections[k].SegmentLength,
                    plain->Sections[k].SegmentLength + plain->SegmentX(k, 0.0), 1e-12)
            << k;
    }
    // The last segment takes 9/24 of the run instead of 2/8, so the run crosses the near
    // segments sooner and is past the middle at half time.
    const double lastShare = variable->Sections[3].SegmentLength / variable->TotalLength;
    EXPECT_NEAR(lastShare, 9.0 / 24.0, 1e-12);
    EXPECT_NEAR(plain->XAt(0.5), 5.0, 1e-12);
    // Half of 24 is 12, which falls in section 2 (cumulative 8 to 15, length 7). (12 - 8) / 7 =
    // 4/7 of that section's plain 2 units from x = 5.
    EXPECT_NEAR(variable->XAt(0.5), 5.0 + 2.0 * 4.0 / 7.0, 1e-12);
    EXPECT_EQ(variable->XAt(1.0), 9.0);
}

TEST(Bezier, FindSectionAndInterpolate) {
    kBezier b;
    // Each section is {SegmentLength, CumulativeLength}, and section 2 has zero length.
    b.Sections = {{1, 1}, {2, 3}, {0, 3}, {4, 7}};
    struct Row {
        double d;
        int section;
    };
    // Distances below 0 go to section 0 and those beyond the total go to the last section. A
    // distance equal to a cumulative length belongs to the next section with a non-zero length, so
    // d = 3 skips empty section 2 and gives 3.
    const Row rows[] = {{-1, 0}, {0, 0}, {0.99, 0}, {1, 1}, {2.5, 1}, {3, 3}, {6.9, 3}, {7, 3}, {100, 3}};
    for (const Row& r : rows) EXPECT_EQ(b.FindSection(r.d), r.section) << r.d;

    // Interpolate(a, b, lo, x, hi) maps x from lo..hi onto a..b: 10 + (0.25 - 0) / (1 - 0) * 10 =
    // 12.5. A zero-width range gives the midpoint.
    EXPECT_EQ(kBezier::Interpolate(0, 1, 2, 3, 4), 0.5);
    EXPECT_EQ(kBezier::Interpolate(10, 20, 0, 0.25, 1), 12.5);
    EXPECT_EQ(kBezier::Interpolate(0, 1, 5, 5, 5), 0.5);
}

}  // namespace
}  // namespace quill

/*
 * Checks generatePath for the circle, hypotrochoid, epitrochoid and Lissajous families against
 * formulas worked by hand. Fields arrive as texts and are parsed with the given decimal separator.
 * A made path holds 401 points that start at angle zero and step clockwise, so index 100 is a
 * quarter turn. Bad text, a zero second field for the hypotrochoid or epitrochoid, and overflowing
 * values are refused with an outcome and no points. Exact-equality checks pin how each angle is
 * formed, and the last test pins two of the families' texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/PathGenerators.h"

namespace quill {
namespace {

using Fields = std::vector<std::string>;

const Fields kHypotrochoidDefaults = {"1.5", ".5", "1"};
const Fields kCircleDefaults = {"1", "0", "0"};
// The third field is pi/2 written out, so the first coordinate starts at 1.5 sin(pi/2) = 1.5.
const Fields kLissajousDefaults = {"1.5", "2", "1.5707963267948966192313216916398", "1.5", "3", "0"};
const Fields kEpitrochoidDefaults = {"1.5", ".5", ".6"};

// Angle of point i, formed as i times one negative step rather than as a running sum; the minus
// sign is what makes index 100 land at (0, -1) on the circle.
double thetaOf(int i) {
    return i * (-(2 * 3.141592653589793) / kPathDivisions);
}

// One point of a made path, compared with the family's formula worked by hand.
struct PointCase {
    const char* name;
    PathFamily family;
    Fields fields;
    // Decimal separator used to parse the fields; a '.' in a field parsed under ',' is refused, as
    // a refused case below shows.
    char separator;
    // Index into the 401 points: 0 is the start, 100 a quarter turn and 400 a whole turn.
    int index;
    double x;
    double y;
};

// The epitrochoid expectations fit a sum of 2 and a ratio of 4: at t = 0 the start is 2 - 0.6 =
// 1.4, and at t = -pi/2, 4t is a whole turn, so the point is (-0.6, -2).
const PointCase kPoints[] = {
    {"circle_starts_at_one", PathFamily::Circle, kCircleDefaults, '.', 0, 1.0, 0.0},
    {"circle_quarter_is_clockwise", PathFamily::Circle, kCircleDefaults, '.', 100, 0.0, -1.0},
    {"circle_closes", PathFamily::Circle, kCircleDefaults, '.', 400, 1.0, 0.0},
    {"circle_bumps",
     PathFamily::Circle,
     {"1", "2", "0.5"},
     '.',
     25,
     (1 + 0.5 * std::sin(2 * thetaOf(25))) * std::cos(thetaOf(25)),
     (1 + 0.5 * std::sin(2 * thetaOf(25))) * std::sin(thetaOf(25))},
    {"hypotrochoid_quarter", PathFamily::Hypotrochoid, kHypotrochoidDefaults, '.', 100, -1.0, -1.0},
    {"hypotrochoid_comma_fields", PathFamily::Hypotrochoid, {"1,5", ",5", "1"}, ',', 100, -1.0, -1.0},
    {"epitrochoid_start", PathFamily::Epitrochoid, kEpitrochoidDefaults, '.', 0, 1.4, 0.0},
    {"epitrochoid_quarter", PathFamily::Epitrochoid, kEpitrochoidDefaults, '.', 100, -0.6, -2.0},
    {"lissajous_start", PathFamily::Lissajous, kLissajousDefaults, '.', 0, 1.5, 0.0},
    {"lissajous_eighth", PathFamily::Lissajous, kLissajousDefaults, '.', 50,
     1.5 * std::sin(2 * thetaOf(50) + M_PI / 2), 1.5 * std::sin(3 * thetaOf(50))},
};

TEST(PathGenerators, PointsFollowTheFamilyFormulas) {
    for (const PointCase& c : kPoints) {
        const GeneratedPath g = generatePath(c.family, c.fields, c.separator);
        ASSERT_EQ(g.outcome, PathOutcome::Made) << c.name;
        // There are 401 points, so the last one, at a whole turn, repeats the first, as
        // circle_closes checks.
        ASSERT_EQ(g.points.size(), 401u) << c.name;
        // The 1e-14 tolerance absorbs the gap between this file's double cos and sin and the
        // generator's extended-precision ones.
        EXPECT_NEAR(g.points[c.index].X, c.x, 1e-14) << c.name;
        EXPECT_NEAR(g.points[c.index].Y, c.y, 1e-14) << c.name;
    }
}

TEST(PathGenerators, DefaultCircleIsTheUnitCircleClockwise) {
    const GeneratedPath g = generatePath(PathFamily::Circle, kCircleDefaults, '.');
    ASSERT_EQ(g.points.size(), 401u);
    EXPECT_EQ(g.points.front().X, 1.0);
    EXPECT_EQ(g.points.front().Y, 0.0);
    for (std::size_t i = 1; i < g.points.size(); ++i) {
        // Every point lies within 1e-15 of radius one, so the default fields add no bumps.
        EXPECT_NEAR(g.points[i].Length(), 1.0, 1e-15) << i;
        // Clockwise: the cross product of consecutive points is negative.
        const kCoord& a = g.points[i - 1];
        const kCoord& b = g.points[i];
        EXPECT_LT(a.X * b.Y - a.Y * b.X, 0.0) << i;
    }
}

// The angle is i times the step, both stored as doubles, and its cosine and sine are taken
// at extended precision: the default circle's quarter points carry the rounding of those
// doubles (an extended angle would give about 1E-19, summed steps about 1E-14).
TEST(PathGenerators, AnglesAreStoredDoublesTimesTheStep) {
    struct Row {
        int index;
        double x;
        double y;
    };
    // These residues are compared bit for bit, so any change to how the angle is formed or to the
    // precision of cos and sin fails this test.
    const Row rows[] = {
        {100, -1.6081226496766366e-16, -1.0},
        {200, -1.0, 3.216245299353273e-16},
        {300, -1.8369701987210297e-16, 1.0},
        {400, 1.0, -6.432490598706546e-16},
    };
    const GeneratedPath g = generatePath(PathFamily::Circle, kCircleDefaults, '.');
    ASSERT_EQ(g.points.size(), 401u);
    for (const Row& r : rows) {
        EXPECT_EQ(g.points[r.index].X, r.x) << r.index;
        EXPECT_EQ(g.points[r.index].Y, r.y) << r.index;
    }
}

TEST(PathGenerators, HypotrochoidWithEqualRadiiStaysAtH) {
    // Equal first and second fields, 0.8 and 0.8, leave nothing to roll, so every point is
    // expected at the third field, (1.25, 0).
    const GeneratedPath g = generatePath(PathFamily::Hypotrochoid, {"0.8", "0.8", "1.25"}, '.');
    ASSERT_EQ(g.points.size(), 401u);
    for (const kCoord& p : g.points) {
        EXPECT_EQ(p.X, 1.25);
        EXPECT_EQ(p.Y, 0.0);
    }
}

struct RefusedCase {
    const char* name;
    PathFamily family;
    Fields fields;
    char separator;
    PathOutcome outcome;
};

// bad_field_before_zero_b shows that fields are parsed before the zero test, and "-0" counts as
// zero. The overflow cases are 1e308 - (-1e308) and 1e308 + 1e308, each beyond the largest double.
const RefusedCase kRefused[] = {
    {"hypotrochoid_b_zero", PathFamily::Hypotrochoid, {"1.5", "0", "1"}, '.', PathOutcome::NoCurve},
    {"epitrochoid_b_negative_zero", PathFamily::Epitrochoid, {"1.5", "-0", "1"}, '.', PathOutcome::NoCurve},
    {"empty_field", PathFamily::Circle, {"1", "", "0"}, '.', PathOutcome::BadField},
    {"point_under_comma", PathFamily::Hypotrochoid, {"1.5", ".5", "1"}, ',', PathOutcome::BadField},
    {"words", PathFamily::Lissajous, {"1.5", "2", "half pi", "1.5", "3", "0"}, '.', PathOutcome::BadField},
    {"missing_field", PathFamily::Lissajous, {"1.5", "2", "0", "1.5", "3"}, '.', PathOutcome::BadField},
    {"bad_field_before_zero_b", PathFamily::Epitrochoid, {"x", "0", "1"}, '.', PathOutcome::BadField},
    {"overflowing_radius", PathFamily::Circle, {"1e308", "3", "1e308"}, '.', PathOutcome::Overflow},
    {"overflowing_difference",
     PathFamily::Hypotrochoid,
     {"1e308", "-1e308", "0"},
     '.',
     PathOutcome::Overflow},
    {"overflowing_sum", PathFamily::Epitrochoid, {"1e308", "1e308", "0"}, '.', PathOutcome::Overflow},
};

TEST(PathGenerators, RefusedPathsHoldNoPoints) {
    for (const RefusedCase& c : kRefused) {
        const GeneratedPath g = generatePath(c.family, c.fields, c.separator);
        EXPECT_EQ(g.outcome, c.outcome) << c.name;
        // A refusal never leaves partial points behind.
        EXPECT_TRUE(g.points.empty()) << c.name;
    }
}

TEST(PathGenerators, FamilyTexts) {
    // The messages are compared word for word, so rewording a family's text must change this test.
    EXPECT_EQ(pathFamilyTexts(PathFamily::Lissajous).badFieldMessage,
              "Please fill in alpha, beta, delta and omega with numbers. e.g 1, 0.5, -0.3");
    EXPECT_EQ(pathFamilyTexts(PathFamily::Epitrochoid).madeStatus, "Made new epitrochoid path");
}

}  // namespace
}  // namespace quill

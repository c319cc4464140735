#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Pi.h"
#include "engine/Canvas.h"
#include "engine/EngineFakes.h"
#include "engine/StepGenerator.h"

namespace quill {
namespace {

using test::FixedCurve;
using test::RecordedVertex;
using test::VertexLog;

// One step on a white 600 x 600 picture; a radius of 0 puts every vertex on the centre.
class Step : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.setDimensions(600, 600);
        canvas.store.fill(255);
        canvas.onMappingError = [this](const std::exception&) { ++reports; };
        colour.colour = {0, 0, 0};
        colour.amount = 1;
        in.style = DrawingStyle::SineWobble;
        in.n = 4;
        in.radius = 0;
        in.limit = 1;
        in.grain = 2;
        in.smooth = 2;
        in.pathAx = -2;
        in.pathBx = 2;
        canvas.drawArrayOnImage();
    }
    std::vector<RecordedVertex> draw() {
        log.vertices.clear();
        const StepContext ctx{
            canvas,      colour, live, frame, curvePoints > 0 ? &curve : nullptr,
            curvePoints, fw,     fh,   &log,  [this](const std::string& m) { messages.push_back(m); }};
        DrawByParameters(ctx, in);
        return log.vertices;
    }
    Canvas canvas;
    ColourState colour;
    LiveSettings live;
    FrameValues frame;
    FixedCurve curve{{0.5, 0.25}};
    int curvePoints = 0;
    double fw = 1.0, fh = 1.0;  // the step's ellipse factors
    StepInputs in;
    VertexLog log;
    std::vector<std::string> messages;
    int reports = 0;
};

TEST_F(Step, VertexCountFollowsTheAccumulatedAngle) {
    struct Row {
        double grain;
        std::size_t vertices;
    } rows[] = {{2, 6}, {3, 10}, {10, 30}, {50, 150}, {100, 301}, {2.5, 8}};
    for (const Row& r : rows) {
        in.grain = r.grain;
        const auto vertices = draw();
        ASSERT_EQ(vertices.size(), r.vertices) << r.grain;
        EXPECT_EQ(vertices.back().vertex, static_cast<int>(r.vertices) - 1);
        EXPECT_EQ(vertices.back().polygon, in.i);
    }
}

TEST_F(Step, StraightPathCentresNeverReachB) {
    const double centres[] = {-2, -1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        in.i = i;
        for (const RecordedVertex& v : draw()) {
            EXPECT_DOUBLE_EQ(v.x, centres[i]);
            EXPECT_DOUBLE_EQ(v.y, 0);
        }
    }
}

TEST_F(Step, PhaseOffsetShiftsThePathFraction) {
    frame.pathPhaseOffset = 0.3;  // t = 0 - 0.3 + 1 = 0.7
    EXPECT_NEAR(draw().front().x, -2 + 4 * 0.7, 1e-15);
    curvePoints = 3;
    in.i = 2;  // t = 0.5 - 0.3
    live.bezierPath = true;
    draw();
    EXPECT_NEAR(curve.lastT, 0.2, 1e-15);
}

TEST_F(Step, CircleOfRadiusRAroundTheCentre) {
    in.radius = 0.5;
    in.i = 2;  // centre (0, 0)
    in.grain = 10;
    for (const RecordedVertex& v : draw()) EXPECT_NEAR(std::hypot(v.x, v.y), 0.5, 1e-15);
}

TEST_F(Step, DepositsAndRecordsTheColourOfEachVertex) {
    const auto vertices = draw();
    // Six vertices on one pixel, each lowering it by 8 of amount 1 (k = 2).
    EXPECT_EQ(canvas.store.at(0, 0, 300), 255 - 6 * 8);
    for (const RecordedVertex& v : vertices) EXPECT_EQ(v.colour, 247u * 65536 + 247u * 256 + 247);
}

TEST_F(Step, RotationTurnsAboutThePivot) {
    in.i = 2;  // centre (0, 0)
    in.rotateX = 1;
    in.iota = static_cast<double>(kPi);  // (0, 0) turned half round (1, 0) is (2, 0)
    const auto v = draw().front();
    EXPECT_NEAR(v.x, 2, 1e-15);
    EXPECT_NEAR(v.y, 0, 1e-15);
    EXPECT_DOUBLE_EQ(rotatePointByIota("x", 1, 0, 0, 0, static_cast<double>(kPi / 2)), 6.123233995736766e-17);
    EXPECT_DOUBLE_EQ(rotatePointByIota("y", 1, 0, 0, 0, static_cast<double>(kPi / 2)), 1);
}

// The sine and cosine of a stored angle are taken at extended precision; at +-30 degrees
// the double functions would put each of these results one unit in the last place away.
TEST(RotatePoint, TakesTheTurnAtExtendedPrecision) {
    struct Row {
        double degrees, x, y, wantX, wantY;
    };
    const Row rows[] = {
        {30, 1.0, 2.0, -0.1339745962155615, 2.232050807568877},
        {30, 0.5, 0.25, 0.3080127018922193, 0.4665063509461097},
        {-30, 1.0, 2.0, 1.8660254037844388, 1.2320508075688772},
        {-30, 0.5, 0.25, 0.5580127018922193, -0.03349364905389037},
    };
    for (const Row& r : rows) {
        const double angle = static_cast<double>(static_cast<long double>(r.degrees) * kPi / 180);
        EXPECT_EQ(rotatePointByIota("x", r.x, r.y, 0, 0, angle), r.wantX) << r.degrees << " " << r.x;
        EXPECT_EQ(rotatePointByIota("y", r.x, r.y, 0, 0, angle), r.wantY) << r.degrees << " " << r.x;
    }
}

TEST_F(Step, WobbledPivotFollowsCircleOrDiagonal) {
    in.i = 2;  // centre (0, 0)
    in.radius = 0;
    in.rotateX = 0;
    in.iota = static_cast<double>(kPi);  // vertex = 2 Q - C = 2 Q
    live.wobbleRotation = true;
    // With r = 0 the pivot stays on the rotation centre.
    for (const RecordedVertex& v : draw()) EXPECT_NEAR(std::hypot(v.x, v.y), 0, 1e-15);
    in.radius = 1;
    in.style = DrawingStyle::Line;  // beta 0: shape point (C.x, C.y + cos theta), a segment through C
    in.bumps = 0;
    live.use31 = true;
    const auto diagonal = draw();
    // Q = (cos/2, cos/2): the vertex is 2Q - S with S = (0, cos), so (cos, 0).
    for (const RecordedVertex& v : diagonal) EXPECT_NEAR(v.y, 0, 1e-15);
}

TEST_F(Step, PathSourcesInOrderOfPrecedence) {
    struct Row {
        const char* name;
        bool follow, bezier;
        int points;
        double x, y;
        int curveAsked;
    } rows[] = {
        {"straight", false, false, 0, -2, 0, 0},
        {"curve", false, true, 5, 0.5, 0.25, 1},
        {"curve without points stays straight", false, true, 0, -2, 0, 0},
        {"mouse", true, false, 5, -1, -1, 1},
        {"mouse before curve", true, true, 5, -1, -1, 1},
    };
    live.mouseX = 150;
    live.mouseY = 450;
    for (const Row& r : rows) {
        live.followPath = r.follow;
        live.bezierPath = r.bezier;
        curvePoints = r.points;
        curve.asked = 0;
        const auto v = draw().front();
        EXPECT_NEAR(v.x, r.x, 1e-15) << r.name;
        EXPECT_NEAR(v.y, r.y, 1e-15) << r.name;
        EXPECT_EQ(curve.asked, r.curveAsked) << r.name;
    }
}

TEST_F(Step, RotateSourcesInOrderOfPrecedence) {
    struct Row {
        const char* name;
        bool follow, bezier;
        int points;
        double x, y;  // the rotation centre
    } rows[] = {
        {"passed in", false, false, 5, 0.75, 0},
        {"curve", false, true, 5, 0.5, 0.25},
        {"curve without points", false, true, 0, 0.75, 0},
        {"mouse", true, true, 5, -1, -1},
    };
    in.i = 2;  // centre (0, 0)
    in.rotateX = 0.75;
    in.iota = static_cast<double>(kPi);  // vertex = 2 rho
    live.mouseX = 150;
    live.mouseY = 450;
    for (const Row& r : rows) {
        live.followRotate = r.follow;
        live.bezierRotate = r.bezier;
        curvePoints = r.points;
        const auto v = draw().front();
        EXPECT_NEAR(v.x, 2 * r.x, 1e-15) << r.name;
        EXPECT_NEAR(v.y, 2 * r.y, 1e-15) << r.name;
    }
}

TEST_F(Step, VariableSpeedCurveIsAskedWhenTicked) {
    curvePoints = 2;
    live.bezierPath = true;
    live.variableSpeedBezier = true;
    draw();
    EXPECT_TRUE(curve.lastVariable);
}

TEST_F(Step, RockTurnsTheOutlineAlongThePath) {
    // rocks 1, rocker 100: at t = 0.25 the outline turns by sin(pi / 2) = 1 radian.
    live.rocks = 1;
    in.i = 1;
    in.radius = 1;
    in.pathAx = in.pathBx = 0;
    const auto v = draw().front();  // theta 0: (1, 0) turned about the origin
    EXPECT_NEAR(v.x, std::cos(1.0), 1e-15);
    EXPECT_NEAR(v.y, std::sin(1.0), 1e-15);
}

TEST_F(Step, Style8WithoutFrequencies) {
    in.style = DrawingStyle::Vondu1383;
    in.pathAx = 0.5;
    in.pathAy = 0.25;
    in.pathBx = 1;
    in.pathBy = -0.5;
    in.grain = 10;
    live.ellipseWidth = 0;
    live.lissaDelta = 0;
    live.ellipseHeight = 0;
    // Centre B + (1, 0); a = 1, b = 0: the vertex is (C.x + cos theta, C.y).
    const auto vertices = draw();
    double theta = 0;
    for (const RecordedVertex& v : vertices) {
        EXPECT_NEAR(v.x, 2 + std::cos(theta), 1e-15);
        EXPECT_DOUBLE_EQ(v.y, -0.5);
        theta += static_cast<double>(kTwoPi / 30);
    }
}

// Vertex 1 (theta = pi / 3, c = 1/2, z = sqrt 3 / 2) of step 2 of 4 (t = 1/2) with radius 1,
// worked out by hand from each style's shape; styles 1 to 6 sit on the centre (0, 0).
TEST_F(Step, ShapePointOfEachStyle) {
    const double s3 = std::sqrt(3.0);
    const double c1 = std::cos(1.0), s1 = std::sin(1.0);
    const double pi = static_cast<double>(kPi);
    struct Row {
        const char* name;
        DrawingStyle style;
        double bumps, smooth;
        int w, h, L;
        double lissaPhase, fw, fh, iota, widthOffset, lissaOffset;
        double x, y;
    } rows[] = {
        // k = sin(pi/3) / 2: the point lies at r (1 - k/2) from the centre.
        {"sine wobble", DrawingStyle::SineWobble, 1, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, (2 - s3 / 4) / 4,
         s3 * (2 - s3 / 4) / 4},
        // k = tan(-pi/3) / 2 = -sqrt 3 / 2: the minus sign pushes the point out.
        {"tan thing", DrawingStyle::TanThing, 1, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, (2 + s3 / 2) / 4,
         s3 * (2 + s3 / 2) / 4},
        // k = sin(pi/3) / (4 / 2) = sqrt 3 / 4: (1, c / k).
        {"line", DrawingStyle::Line, 1, 4, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 2 / s3},
        // (i / N) 2S - S = 0 at S = 2: x = (1 + k) c^5, y = (1 - k) z^5.
        {"circles", DrawingStyle::Circles, 1, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, (1 + s3 / 4) / 32,
         (1 - s3 / 4) * 9 * s3 / 32},
        {"ellipses", DrawingStyle::Ellipses, 1, 2, 0, 0, 0, 0, 0.5, 1.25, 0, 0, 0, (2 - s3 / 4) / 8,
         1.25 * s3 * (2 - s3 / 4) / 4},
        // k = 0: x = sin(2 theta + pi/2) 0.75, y = sin(theta) 0.75; the phase is x's only.
        {"lissajous", DrawingStyle::Lissajous, 0, 2, 2, 1, 0, pi / 2, 1, 1, 0, 0, 0, -0.375, 0.375 * s3},
        // phi = pi: the straight point (0, 0) turned about B (2, 0) by cos(pi) / 1 = -1; with
        // D = 1, a = c and b = z.
        {"test", DrawingStyle::Test, 0, 2, 1, 0, 0, 0, 1, 1, 0, 0, 0, 2 - 2 * c1 + 0.5, 2 * s1 + s3 / 2},
        // The width offset turns a but not b; the lissa offset widens D: D = 2, a = cos(2 theta / 2),
        // b = sin(theta / 2).
        {"test with offsets", DrawingStyle::Test, 0, 2, 1, 0, 0, 0, 1, 1, 0, 1, 1, 2 - 2 * c1 + 0.5,
         2 * s1 + (s3 / 2 + 0.5) / 2},
        // Centre: B turned half round A (-6, 0) plus (cos pi, sin pi) / 2; a = c / 2, b = z / 2;
        // the pivot moves by sin(theta) on both axes and iota pi gives 2 Q - X.
        {"vondu1383", DrawingStyle::Vondu1383, 0, 2, 1, 1, 1, 0, 1, 1, pi, 0, 0, s3 - (-6.5 + 1.25 * 0.5),
         s3 - (s3 / 4 + 1) * s3 / 2},
    };
    in.i = 2;
    in.radius = 1;
    for (const Row& r : rows) {
        in.style = r.style;
        in.bumps = r.bumps;
        in.smooth = r.smooth;
        in.lissaPhase = r.lissaPhase;
        in.iota = r.iota;
        live.ellipseWidth = r.w;
        live.ellipseHeight = r.h;
        live.lissaDelta = r.L;
        frame.ellipseWidthOffset = r.widthOffset;
        frame.lissaOffset = r.lissaOffset;
        fw = r.fw;
        fh = r.fh;
        const RecordedVertex v = draw().at(1);
        EXPECT_NEAR(v.x, r.x, 1e-12) << r.name;
        EXPECT_NEAR(v.y, r.y, 1e-12) << r.name;
    }
}

TEST_F(Step, Style4SweepsAcrossThePlane) {
    in.style = DrawingStyle::Circles;
    in.pathAx = in.pathBx = 0;
    in.i = 1;  // (1 / 4) x 2S - S = -1 at S = 2
    EXPECT_DOUBLE_EQ(draw().front().x, -1);
}

TEST_F(Step, NoStyleDrawsNothing) {
    in.style = DrawingStyle::None;
    EXPECT_TRUE(draw().empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(canvas.store.at(0, 0, 300), 255);
}

TEST_F(Step, GrainWithoutAngularStepSaysHuhAndDrawsNothing) {
    for (double grain : {0.0, -1.0, std::nan("")}) {
        messages.clear();
        in.grain = grain;
        EXPECT_TRUE(draw().empty()) << grain;
        EXPECT_EQ(messages, std::vector<std::string>{"huh"}) << grain;
    }
}

TEST_F(Step, VerticesThatAreNoPointAreSkipped) {
    in.radius = 1;
    in.smooth = 0;  // k = sin / 0
    for (double bumps : {0.0, 1.0}) {
        in.bumps = bumps;
        EXPECT_TRUE(draw().empty()) << bumps;
    }
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(canvas.store.hasDirtyRows());
}

TEST_F(Step, LineStyleWithBumpsLiesOnTheLineRightOfTheCentre) {
    in.style = DrawingStyle::Line;
    in.bumps = 1;
    in.i = 2;  // centre (0, 0)
    in.grain = 10;
    const auto vertices = draw();
    // theta 0: k = 0, the point (0, cos 0); every other: (1, cos / k).
    EXPECT_DOUBLE_EQ(vertices.front().x, 0);
    EXPECT_DOUBLE_EQ(vertices.front().y, 1);
    for (std::size_t j = 1; j < vertices.size(); ++j) EXPECT_DOUBLE_EQ(vertices[j].x, 1) << j;
}

}  // namespace
}  // namespace quill

// The values of one animation frame.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Pi.h"
#include "output/FrameBatch.h"

namespace quill {
namespace {

constexpr double kNear = 1e-12;

// Controls with every swing and offset amplitude set, so that a zero shows a phase at work.
FrameControls animated(int frames) {
    FrameControls c;
    c.frames = frames;
    c.radiusStart = {0.5, 1};
    c.radiusEnd = {0.25, 2};
    c.angleStart = {30, 1};
    c.angleEnd = {-10, 3};
    c.bumpsStart = {2, 1};
    c.bumpsEnd = {1, 1};
    c.smoothStart = {1, 2};
    c.smoothEnd = {3, 1};
    c.startRadius = 150;
    c.endRadius = 75;
    c.startIota = 10;
    c.endIota = 350;
    c.startBumps = 5;
    c.endBumps = 7;
    c.startDepth = 4;
    c.endDepth = 6;
    c.rotateA = kCoord(1, 0);
    c.rotateB = kCoord(-1, 0);
    c.pathA = kCoord(-2, 0);
    c.pathB = kCoord(2, 0);
    c.rocks = 12;
    c.freqRocks = 2;
    c.rocker = -250;
    c.freqRocker = 3;
    c.ellipseWidth = 4;
    c.freqW = 2;
    c.ellipseHeight = 6;
    c.freqH = 1;
    return c;
}

TEST(FrameBatch, ASingleFrameHasNoPhaseAndTheControlsOwnValues) {
    FrameControls c = animated(1);
    c.shiftPath = true;
    const FrameValues v = frameValuesFor(c, 1);
    EXPECT_EQ(v.phase, 0.0);
    EXPECT_EQ(v.radiusStart, 1.5);
    EXPECT_EQ(v.radiusEnd, 0.75);
    EXPECT_EQ(v.iotaStart, 10);
    EXPECT_EQ(v.iotaEnd, 350);
    EXPECT_EQ(v.bumpsStart, 5);
    EXPECT_EQ(v.bumpsEnd, 7);
    EXPECT_EQ(v.smoothStart, 4);
    EXPECT_EQ(v.smoothEnd, 6);
    EXPECT_EQ(v.rotateAx, 1);
    EXPECT_EQ(v.rotateAy, 0);
    EXPECT_EQ(v.rotateBx, -1);
    EXPECT_EQ(v.rotateBy, 0);
    EXPECT_EQ(v.pathAx, -2);
    EXPECT_EQ(v.pathAy, 0);
    EXPECT_EQ(v.pathBx, 2);
    EXPECT_EQ(v.pathBy, 0);
    // sin 0 = 0 and cos 0 = 1.
    EXPECT_EQ(v.rocksOffset, 0);
    EXPECT_EQ(v.ellipseHeightOffset, 0);
    EXPECT_EQ(v.lissaOffset, 0);
    EXPECT_EQ(v.ellipseWidthOffset, 4);
    EXPECT_EQ(v.rockerOffset, -250);
    // A whole turn of the path.
    EXPECT_EQ(v.pathPhaseOffset, 1.0);
    c.shiftPath = false;
    EXPECT_EQ(frameValuesFor(c, 1).pathPhaseOffset, 0.0);
}

struct QuarterCase {
    int frame;
    double phase;
    double radiusSwing;  // +0.5 x sin(phi)
    double rotateA[2];
    double rotateB[2];
    double pathA[2];
    double pathB[2];
};

class FourFrames : public ::testing::TestWithParam<QuarterCase> {};

// With A = (1, 0) and B = (-1, 0) the rotate centre is the origin for every phase: rotate A
// turns forwards, rotate B backwards. The path centres sit 0.5 and 0.4 along phi from A and B,
// nudged by sin(10 phi) / 5 and cos(30 phi) / 20.
TEST_P(FourFrames, SwingAndTurnWithTheQuarterPhases) {
    const QuarterCase& q = GetParam();
    const FrameValues v = frameValuesFor(animated(4), q.frame);
    EXPECT_EQ(v.phase, framePhase(q.frame, 4));
    EXPECT_NEAR(v.phase, q.phase, kNear);
    EXPECT_NEAR(v.radiusStart - 1.5, q.radiusSwing, kNear);
    EXPECT_NEAR(v.rotateAx, q.rotateA[0], kNear);
    EXPECT_NEAR(v.rotateAy, q.rotateA[1], kNear);
    EXPECT_NEAR(v.rotateBx, q.rotateB[0], kNear);
    EXPECT_NEAR(v.rotateBy, q.rotateB[1], kNear);
    EXPECT_NEAR(v.pathAx, q.pathA[0], kNear);
    EXPECT_NEAR(v.pathAy, q.pathA[1], kNear);
    EXPECT_NEAR(v.pathBx, q.pathB[0], kNear);
    EXPECT_NEAR(v.pathBy, q.pathB[1], kNear);
    EXPECT_NEAR(v.lissaOffset, std::sin(q.phase), kNear);
    EXPECT_EQ(v.pathPhaseOffset, 0.0);
}

constexpr double kPiD = 3.141592653589793;
// Path B at phase pi/2: centre (2 - cos(15 pi) / 20, -0.4 - cos(15 pi) / 20) = (2.05, -0.35);
// B - centre = (-0.05, 0.35) turned a quarter: (-0.35, -0.05).
// At pi: centre A = (-2.5, 0), so A turns to (-3, 0); centre B = (2.35, -0.05), B - centre =
// (-0.35, 0.05) turned half: (2.7, -0.1).
INSTANTIATE_TEST_SUITE_P(
    Quarters, FourFrames,
    ::testing::Values(QuarterCase{1, 0, 0, {1, 0}, {-1, 0}, {-2, 0}, {2, 0}},
                      QuarterCase{2, kPiD / 2, 0.5, {0, 1}, {0, 1}, {-1.5, 0.5}, {1.7, -0.4}},
                      QuarterCase{3, kPiD, 0, {-1, 0}, {1, 0}, {-3, 0}, {2.7, -0.1}},
                      QuarterCase{4, 3 * kPiD / 2, -0.5, {0, -1}, {0, -1}, {-1.5, -0.5}, {1.6, 0.5}}));

TEST(FrameBatch, PhaseIsFormedAtExtendedPrecision) {
    EXPECT_EQ(framePhase(2, 4), static_cast<double>(kTwoPi / 4));
    EXPECT_EQ(framePhase(4, 4), static_cast<double>(3 * kTwoPi / 4));
    EXPECT_EQ(framePhase(1, 0), 0.0);
}

TEST(FrameBatch, OffsetsSwingWithTheirOwnMultiples) {
    FrameControls c = animated(4);
    c.shiftPath = true;
    const FrameValues v = frameValuesFor(c, 2);  // phi = pi / 2
    EXPECT_NEAR(v.rocksOffset, 0, 1e-9);         // 12 sin(pi)
    EXPECT_NEAR(v.ellipseHeightOffset, 6, kNear);
    EXPECT_NEAR(v.ellipseWidthOffset, -4, kNear);  // 4 cos(pi)
    EXPECT_NEAR(v.rockerOffset, 0, 1e-9);          // cos(3 pi / 2) x -250
    EXPECT_NEAR(v.radiusEnd - 0.75, 0, kNear);     // 0.25 sin(pi)
    EXPECT_NEAR(v.iotaStart, 40, kNear);
    EXPECT_NEAR(v.iotaEnd, 360, kNear);  // 350 - 10 sin(3 pi / 2)
    EXPECT_NEAR(v.bumpsStart, 7, kNear);
    EXPECT_NEAR(v.smoothStart, 4, kNear);  // 4 + sin(pi)
    EXPECT_NEAR(v.smoothEnd, 9, kNear);
    EXPECT_EQ(v.pathPhaseOffset, 0.5);
}

}  // namespace
}  // namespace quill

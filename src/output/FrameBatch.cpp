/*
 * Computes one animation frame's values from the batch controls. The frame number gives a phase
 * phi, and every value is a sine or cosine of phi or of a multiple of it. Settings swing about
 * their track-bar values, endpoints are turned about moving centres, and the offsets scale the
 * controls. Intermediate sums are kept in long double and rounded to double once per field.
 */
#include "output/FrameBatch.h"

#include <cmath>

#include "base/Pi.h"

namespace quill {

namespace {

// The point p turned by theta (radians, counter-clockwise with y up) about the centre c.
kCoord turn(const kCoord& p, const kCoord& c, double theta) {
    // Standard rotation matrix. For example, p (1, 0) about c (0, 0) by pi/2 gives (0, 1).
    const long double cs = std::cos(static_cast<long double>(theta));
    const long double sn = std::sin(static_cast<long double>(theta));
    const long double dx = static_cast<long double>(p.X) - c.X;
    const long double dy = static_cast<long double>(p.Y) - c.Y;
    return kCoord(static_cast<double>(c.X + cs * dx - sn * dy), static_cast<double>(c.Y + sn * dx + cs * dy));
}

// change x sin(freq x phi), so the swing is 0 on frame 1, where phi is 0.
double swing(const FrameSwing& s, double phi) {
    return static_cast<double>(s.change * std::sin(s.freq * static_cast<long double>(phi)));
}

// Adds in long double so that the base value and the swing are rounded to double only once.
double plus(long double value, double offset) {
    return static_cast<double>(value + offset);
}

void turnEndpoints(const FrameControls& c, double phi, FrameValues& v) {
    const long double cosPhi = std::cos(static_cast<long double>(phi));
    const long double sinPhi = std::sin(static_cast<long double>(phi));
    // The centre is the midpoint of the rotate pair, with x scaled by cos phi and y by sin phi. At
    // phi 0 it is (midpoint x, 0).
    const kCoord centre(
        static_cast<double>((static_cast<long double>(c.rotateA.X) + c.rotateB.X) / 2 * cosPhi),
        static_cast<double>((static_cast<long double>(c.rotateA.Y) + c.rotateB.Y) / 2 * sinPhi));
    const kCoord rotateA = turn(c.rotateA, centre, phi);
    // The two rotate endpoints turn in opposite directions.
    const kCoord rotateB = turn(c.rotateB, centre, -phi);
    v.rotateAx = rotateA.X;
    v.rotateAy = rotateA.Y;
    v.rotateBx = rotateB.X;
    v.rotateBy = rotateB.Y;

    // At phi 0, wobbleA is 0 and wobbleB is 1/20.
    const long double wobbleA = std::sin(10 * static_cast<long double>(phi)) / 5;
    const long double wobbleB = std::cos(30 * static_cast<long double>(phi)) / 20;
    // pathA turns about a centre that runs round it at radius 0.5. pathB turns about one that runs
    // round it at radius 0.4 on the opposite side. Each centre also has its own wobble.
    const kCoord centreA(static_cast<double>(c.pathA.X + 0.5L * cosPhi + wobbleA),
                         static_cast<double>(c.pathA.Y + 0.5L * sinPhi + wobbleA));
    const kCoord centreB(static_cast<double>(c.pathB.X - 0.4L * cosPhi - wobbleB),
                         static_cast<double>(c.pathB.Y - 0.4L * sinPhi - wobbleB));
    const kCoord pathA = turn(c.pathA, centreA, phi);
    const kCoord pathB = turn(c.pathB, centreB, phi);
    v.pathAx = pathA.X;
    v.pathAy = pathA.Y;
    v.pathBx = pathB.X;
    v.pathBy = pathB.Y;
}

void frameOffsets(const FrameControls& c, double phi, FrameValues& v) {
    const long double p = phi;
    // Each of the five offsets is its control times a sine or cosine of its own multiple of phi;
    // the Lissajous offset is plain sin(phi).
    v.ellipseHeightOffset = static_cast<double>(c.ellipseHeight * std::sin(c.freqH * p));
    v.ellipseWidthOffset = static_cast<double>(c.ellipseWidth * std::cos(c.freqW * p));
    v.lissaOffset = static_cast<double>(std::sin(p));
    v.rocksOffset = static_cast<double>(c.rocks * std::sin(c.freqRocks * p));
    v.rockerOffset = static_cast<double>(std::cos(c.freqRocker * p) * c.rocker);
}

}  // namespace

double framePhase(int f, int frames) {
    // A batch of no frames, or a negative count, gives phase 0 rather than dividing by zero.
    if (frames <= 0) return 0.0;
    // For example, frame 3 of 4 gives 2 x 2 pi / 4 = pi.
    return static_cast<double>(static_cast<long double>(f - 1) * kTwoPi / frames);
}

FrameValues frameValuesFor(const FrameControls& c, int f) {
    FrameValues v;
    const double phi = framePhase(f, c.frames);
    v.phase = phi;
    v.pathPhaseOffset =
        c.shiftPath && c.frames > 0 ? static_cast<double>(static_cast<long double>(f) / c.frames) : 0.0;

    // The radius track bar is in hundredths: a position of 150 gives 1.5 before the swing is
    // added.
    v.radiusStart = plus(static_cast<long double>(c.startRadius) / 100, swing(c.radiusStart, phi));
    v.radiusEnd = plus(static_cast<long double>(c.endRadius) / 100, swing(c.radiusEnd, phi));
    turnEndpoints(c, phi, v);
    v.iotaStart = plus(c.startIota, swing(c.angleStart, phi));
    v.iotaEnd = plus(c.endIota, swing(c.angleEnd, phi));
    v.bumpsStart = plus(c.startBumps, swing(c.bumpsStart, phi));
    v.bumpsEnd = plus(c.endBumps, swing(c.bumpsEnd, phi));
    v.smoothStart = plus(c.startDepth, swing(c.smoothStart, phi));
    v.smoothEnd = plus(c.endDepth, swing(c.smoothEnd, phi));
    frameOffsets(c, phi, v);
    return v;
}

}  // namespace quill

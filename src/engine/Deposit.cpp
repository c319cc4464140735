#include "engine/Deposit.h"

#include <algorithm>
#include <cmath>

#include "base/Constants.h"
#include "engine/Canvas.h"
#include "engine/PixelConversion.h"

namespace quill {

int depositRepetitions(double limit) {
    if (std::isnan(limit)) limit = 0;
    return static_cast<int>(std::nearbyint(std::clamp(limit, -1000.0, 1000.0))) + 1;
}

std::array<double, 3> channelWeights(const ColourState& s, int i, int n, int j, int p) {
    if (!s.alternate) return {1, 1, 1};
    const long double phi = s.phase;
    const long long stepTurns = 2LL * s.stepMultiplier * i;
    const long long thetaTurns = 2LL * s.thetaMultiplier * j;
    const double a = static_cast<double>(stepTurns * kPi / n + 2 * phi);
    const double b = static_cast<double>(thetaTurns * kPi / p + phi);
    return {static_cast<double>(1 - std::cos(phi - a + b)), static_cast<double>(1 - std::sin(phi + a - b)),
            static_cast<double>(1 - std::cos(phi + a + b))};
}

namespace {

// One value under the subtractive step: while a x c + floor < v, v drops by a x c but
// never below the floor; once a step leaves v alone every later one does too.
struct Lowering {
    double v;
    long double ac;
    long double threshold;
    double floor;
};

// Applies the step `times` times to each value. The values do not interact; stepping them
// side by side lets their long chains of dependent subtractions overlap.
void lowerTogether(Lowering* values, int count, long long times) {
    for (long long t = 0; t < times; ++t) {
        bool moved = false;
        for (int q = 0; q < count; ++q) {
            Lowering& l = values[q];
            if (l.threshold < l.v) {
                l.v = std::max(static_cast<double>(l.v - l.ac), l.floor);
                moved = true;
            }
        }
        if (!moved) return;
    }
}

}  // namespace

VertexColour addColorToPixels(Canvas& canvas, const ColourState& s, int i, int n, double x, double y,
                              double limit, int j, int p) {
    const long long k = depositRepetitions(limit);
    const std::array<double, 3> weight = channelWeights(s, i, n, j, p);
    // The mapping is the same for every repetition, so one conversion (and at most one
    // report of a coordinate that cannot be converted) stands for all of them.
    const int px = canvas.getPixelFromReal("x", x);
    const int py = canvas.getPixelFromReal("y", y);
    const bool onCanvas = canvas.pixelOnCanvas(px, py);
    // The vertex colour's three channels first (a white sample), then the pixel's.
    Lowering values[6];
    for (int plane = 0; plane < 3; ++plane) {
        const long double ac = static_cast<long double>(s.amount) * weight[plane];
        const double floor = s.colour[plane];
        values[plane] = {255.0, ac, ac + floor, floor};
        if (onCanvas) values[3 + plane] = {canvas.store.at(plane, px, py), ac, ac + floor, floor};
    }
    lowerTogether(values, onCanvas ? 6 : 3, 2 * k * k);
    if (onCanvas) {
        for (int plane = 0; plane < 3; ++plane) canvas.store.at(plane, px, py) = values[3 + plane].v;
        canvas.store.markPixel(px, py);
    }
    return {levelByte(values[0].v), levelByte(values[1].v), levelByte(values[2].v)};
}

}  // namespace quill

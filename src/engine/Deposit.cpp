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

// The subtractive step applied `times` times: while a x c + floor < v, v drops by a x c
// but never below the floor. Once a step leaves v alone every later one does too.
void lower(double& v, long double ac, double floor, long long times) {
    const long double threshold = ac + floor;
    for (long long t = 0; t < times && threshold < v; ++t) v = std::max(static_cast<double>(v - ac), floor);
}

}  // namespace

VertexColour addColorToPixels(Canvas& canvas, const ColourState& s, int i, int n, double x, double y,
                              double limit, int j, int p) {
    const long long k = depositRepetitions(limit);
    const long long times = 2 * k * k;
    const std::array<double, 3> weight = channelWeights(s, i, n, j, p);
    // The mapping is the same for every repetition, so one conversion (and at most one
    // report of a coordinate that cannot be converted) stands for all of them.
    const int px = canvas.getPixelFromReal("x", x);
    const int py = canvas.getPixelFromReal("y", y);
    const bool onCanvas = canvas.pixelOnCanvas(px, py);
    VertexColour out{};
    for (int plane = 0; plane < 3; ++plane) {
        const long double ac = static_cast<long double>(s.amount) * weight[plane];
        if (onCanvas) lower(canvas.store.at(plane, px, py), ac, s.colour[plane], times);
        double sample = 255;
        lower(sample, ac, s.colour[plane], times);
        out[plane] = levelByte(sample);
    }
    if (onCanvas) canvas.store.markPixel(px, py);
    return out;
}

}  // namespace quill

#include "engine/Deposit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/Pi.h"
#include "engine/Canvas.h"
#include "engine/PixelConversion.h"

namespace quill {

int depositRepetitions(double limit) {
    if (std::isnan(limit)) limit = 0;
    return static_cast<int>(std::nearbyint(std::clamp(limit, -1000.0, 1000.0))) + 1;
}

double stepAngleA(const ColourState& s, int i, int n) {
    const long double phi = s.phase;
    const long long stepTurns = 2LL * s.stepMultiplier * i;
    return static_cast<double>(stepTurns * kPi / n + 2 * phi);
}

double vertexAngleB(double phase, int thetaMultiplier, int j, int p) {
    const long double phi = phase;
    const long long thetaTurns = 2LL * thetaMultiplier * j;
    return static_cast<double>(thetaTurns * kPi / p + phi);
}

std::array<double, 3> alternateWeights(double phase, double a, double b) {
    const long double phi = phase;
    return {static_cast<double>(1 - std::cos(phi - a + b)), static_cast<double>(1 - std::sin(phi + a - b)),
            static_cast<double>(1 - std::cos(phi + a + b))};
}

LongDoubleTrig libraryTrig() {
    return {[](long double x) { return sinl(x); }, [](long double x) { return cosl(x); },
            [](long double x, long double* s, long double* c) { sincosl(x, s, c); }};
}

namespace {

bool sameLongDouble(long double a, long double b) {
    // The x87 format's ten bytes; the rest of its object is padding.
    constexpr std::size_t kBytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    return std::memcmp(&a, &b, kBytes) == 0;
}

}  // namespace

bool pairedSineHolds(const LongDoubleTrig& trig) {
    // Arguments as the weights take them (sums of two angles of up to about 40 pi, every
    // mantissa bit used), near multiples of pi / 2, and a few small ones and zeros.
    std::uint64_t state = 0x5DEECE66Dull;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state;
    };
    for (int k = 0; k < 640; ++k) {
        long double x;
        if (k < 512) {
            const long double unit = static_cast<long double>(next() >> 1) * 0x1p-63L;
            x = (unit * 2 - 1) * 140;
        } else if (k < 608) {
            x = (k - 560) * (kPi / 2) +
                static_cast<long double>(static_cast<std::int64_t>(next() >> 54) - 512) * 0x1p-62L;
        } else {
            x = k == 608 ? 0.0L : std::ldexp(1.0L + static_cast<long double>(k - 609) / 32, 609 - k - 20);
        }
        long double s = 0, c = 0;
        trig.sincos(x, &s, &c);
        if (!sameLongDouble(s, trig.sin(x)) || !sameLongDouble(c, trig.cos(x)) ||
            !sameLongDouble(trig.sin(-x), -trig.sin(x)))
            return false;
    }
    return true;
}

bool pairedSineHolds() {
    static const bool holds = pairedSineHolds(libraryTrig());
    return holds;
}

std::array<double, 3> alternateWeightsPaired(double phase, double a, double b) {
    const long double phi = phase;
    const long double red = phi - a + b;
    const long double green = phi + a - b;
    // With phi +0, red and green are (-a) + b and a - b, rounded alike: exact negatives
    // unless both are +0; the check below asks for the exact negative itself.
    if (std::bit_cast<std::uint64_t>(phase) == 0 && sameLongDouble(green, -red) && pairedSineHolds()) {
        long double s = 0, c = 0;
        sincosl(red, &s, &c);
        return {static_cast<double>(1 - c), static_cast<double>(1 - (-s)),
                static_cast<double>(1 - std::cos(phi + a + b))};
    }
    return alternateWeights(phase, a, b);
}

std::array<double, 3> channelWeights(const ColourState& s, int i, int n, int j, int p) {
    if (!s.alternate) return {1, 1, 1};
    return alternateWeights(s.phase, stepAngleA(s, i, n), vertexAngleB(s.phase, s.thetaMultiplier, j, p));
}

double lowerPlain(double v, long double ac, long double threshold, double floor, long long times) {
    for (long long t = 0; t < times && threshold < v; ++t) v = std::max(static_cast<double>(v - ac), floor);
    return v;
}

// Why a jump is exact. Take v in the binade [B, 2B) of unit u, with 0 < ac < v, and a step
// whose exact difference v - ac stays at or above B. Write ac = m u + r with 0 <= r < u.
// v - m u is a multiple of u, an even number of long double units (u / 2^11), so rounding
// v - ac to long double subtracts r rounded to those units, the same for every v; rounding
// that to double then subtracts m u or (m + 1) u, and on an exact half the even neighbour
// wins, which depends on the parity of v / u - m. Following that parity through: with m
// even the decrements run (m + 1,) m, m, ...; with m odd, (m,) m + 1, m + 1, ... So from the
// second step within a binade on, every step takes the same decrement d, and a run of s
// such steps is v - s d exactly, as long as each stays above the floor and the threshold.
double lowerValue(double v, long double ac, long double threshold, double floor, long long times) {
    // Anything but a positive finite step on finite values: walk it.
    if (!(ac > 0) || !std::isfinite(ac) || !std::isfinite(v) || !std::isfinite(floor) ||
        !std::isfinite(threshold))
        return lowerPlain(v, ac, threshold, floor, times);
    const auto step = [&](double x) { return std::max(static_cast<double>(x - ac), floor); };
    long long left = times;
    while (left > 0 && threshold < v) {
        const double v0 = v;
        const double v1 = step(v0);
        --left;
        if (v1 == v0) return v0;  // a fixed point: every later pass leaves it too
        if (left == 0 || !(threshold < v1)) return v1;
        const double v2 = step(v1);
        --left;
        v = v2;
        if (v2 == v1 || left == 0 || !(threshold < v2)) return v2;
        // v0 and v2 in one binade of positive normal doubles, v2 above its foot: then both
        // steps stayed in it, and d = v1 - v2 is the decrement of every later step in it.
        const std::uint64_t b0 = std::bit_cast<std::uint64_t>(v0);
        const std::uint64_t b2 = std::bit_cast<std::uint64_t>(v2);
        const std::uint64_t field2 = b2 & ((std::uint64_t{1} << 52) - 1);
        if ((b0 >> 52) != (b2 >> 52) || (b0 >> 52) == 0 || (b0 >> 63) != 0 || field2 == 0) continue;
        // In units of the binade: the decrement D; landing points keep a mantissa field of
        // at least 1, so they stay above the foot and are b2 - k D as bits.
        const std::int64_t D = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v1) - b2);
        long long s =
            std::min<long long>(left, static_cast<long long>((field2 - 1) / static_cast<std::uint64_t>(D)));
        // Landing points must stay at or above the floor, and each value stepped from must
        // lie above the threshold; the quotients are near, the checks below exact.
        // (Both quotients are at least 0 and, where taken, below s: they pass through a
        // double on their way to an integer, which spares the x87 a change of its rounding
        // mode; a count one too high is undone below, one too low only jumps less far.)
        const double d = v1 - v2;
        const long double aboveFloor = (static_cast<long double>(v2) - floor) / d;
        if (aboveFloor < static_cast<long double>(s))
            s = static_cast<long long>(static_cast<double>(aboveFloor)) + 1;
        const long double aboveThreshold = (static_cast<long double>(v2) - threshold) / d;
        if (aboveThreshold + 1 < static_cast<long double>(s))
            s = static_cast<long long>(static_cast<double>(aboveThreshold)) + 2;
        const auto at = [&](long long k) {
            return std::bit_cast<double>(b2 - static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(D));
        };
        while (s > 0 && (at(s) < floor || !(threshold < at(s - 1)))) --s;
        if (s <= 0) continue;
        v = at(s);
        left -= s;
    }
    return v;
}

namespace {

// Equal operands give equal results; a NaN is never taken as known.
bool sameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}
bool sameBits(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

VertexColour addColorToPixels(Canvas& canvas, const ColourState& s, int i, int n, double x, double y,
                              double limit, int j, int p) {
    return depositWeighted(canvas, s, channelWeights(s, i, n, j, p), x, y, limit);
}

long long depositTimes(double limit) {
    const long long k = depositRepetitions(limit);
    return 2 * k * k;
}

namespace {

void amounts(const ColourState& s, const std::array<double, 3>& weight, long double ac[3]) {
    for (int plane = 0; plane < 3; ++plane) ac[plane] = static_cast<long double>(s.amount) * weight[plane];
}

}  // namespace

VertexColour whiteSample(const ColourState& s, const std::array<double, 3>& weight, long long times,
                         WhiteSampleMemo* memo, double* levels) {
    long double ac[3];
    amounts(s, weight, ac);
    bool known = memo && memo->valid && memo->times == times;
    for (int plane = 0; known && plane < 3; ++plane)
        known = sameBits(memo->ac[plane], ac[plane]) && sameBits(memo->floor[plane], s.colour[plane]);
    double fresh[3];
    const double* sample = known ? memo->v : fresh;
    if (!known) {
        const auto lower = s.plainDeposit ? lowerPlain : lowerValue;
        for (int plane = 0; plane < 3; ++plane) {
            const double floor = s.colour[plane];
            fresh[plane] = lower(255.0, ac[plane], ac[plane] + floor, floor, times);
        }
        if (memo) {
            memo->valid = true;
            for (int plane = 0; plane < 3; ++plane) {
                memo->ac[plane] = ac[plane];
                memo->floor[plane] = s.colour[plane];
                memo->v[plane] = fresh[plane];
            }
            memo->times = times;
        }
    }
    if (levels)
        for (int plane = 0; plane < 3; ++plane) levels[plane] = sample[plane];
    return {levelByte(sample[0]), levelByte(sample[1]), levelByte(sample[2])};
}

void lowerCell(double* const planes[3], std::size_t cell, const ColourState& s,
               const std::array<double, 3>& weight, long long times, const double* white) {
    long double ac[3];
    amounts(s, weight, ac);
    const auto lower = s.plainDeposit ? lowerPlain : lowerValue;
    for (int plane = 0; plane < 3; ++plane) {
        const double floor = s.colour[plane];
        double& v = planes[plane][cell];
        // A white cell is lowered exactly as the white sample was: same function, same operands.
        if (white && v == 255.0)
            v = white[plane];
        else
            v = lower(v, ac[plane], ac[plane] + floor, floor, times);
    }
}

VertexColour depositWeighted(Canvas& canvas, const ColourState& s, const std::array<double, 3>& weight,
                             double x, double y, double limit, WhiteSampleMemo* memo) {
    // The mapping is the same for every repetition, so one conversion (and at most one
    // report of a vertex whose coordinates cannot be converted) stands for all of them.
    bool failX = false, failY = false;
    const PixelMapping mapping = canvas.pixelMapping();
    const int px = mapping.column(x, failX);
    const int py = mapping.row(y, failY);
    return depositAtPixel(canvas, s, weight, px, py, failX || failY, limit, memo);
}

VertexColour depositAtPixel(Canvas& canvas, const ColourState& s, const std::array<double, 3>& weight, int px,
                            int py, bool failed, double limit, WhiteSampleMemo* memo) {
    const long long times = depositTimes(limit);
    if (failed) canvas.reportMappingError();
    const bool onCanvas = canvas.pixelOnCanvas(px, py);
    double* const planes[3] = {canvas.store.planeForWriting(0), canvas.store.planeForWriting(1),
                               canvas.store.planeForWriting(2)};
    const std::size_t cell = static_cast<std::size_t>(py) * static_cast<std::size_t>(canvas.width()) +
                             static_cast<std::size_t>(px);
    // The cell's lines are fetched while the white sample is worked out.
    if (onCanvas) prefetchCell(planes, cell);
    double white[3];
    const VertexColour colour = whiteSample(s, weight, times, memo, white);
    if (onCanvas) {
        // The plain deposit walks every pass, white cells too.
        lowerCell(planes, cell, s, weight, times, s.plainDeposit ? nullptr : white);
        canvas.store.noteWritten();
        canvas.store.markPixel(px, py);
    }
    return colour;
}

}  // namespace quill

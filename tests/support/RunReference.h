#pragma once
// The draw run's fast path (tables of sines and cosines, the deposit and its jump, steps
// shared between threads) as it stood before the white-cell shortcut, the cell prefetch, the
// paired sine of the colouring's weights and the jump's integer conversions, kept as the
// reference those are compared with: a randomised test holds the two to the same bytes, and
// the benchmarks time one against the other. Everything else is the program's own (the
// canvas, its store and pixel mapping among it, so the kept run gains from their changes too).
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Pi.h"
#include "base/WorkerTeam.h"
#include "engine/Canvas.h"
#include "engine/Deposit.h"
#include "engine/DrawRun.h"
#include "engine/PixelConversion.h"
#include "engine/StepGenerator.h"

namespace quill::reference {

// --- The deposit ---
// Why a jump is exact. Take v in the binade [B, 2B) of unit u, with 0 < ac < v, and a step
// whose exact difference v - ac stays at or above B. Write ac = m u + r with 0 <= r < u.
// v - m u is a multiple of u, an even number of long double units (u / 2^11), so rounding
// v - ac to long double subtracts r rounded to those units, the same for every v; rounding
// that to double then subtracts m u or (m + 1) u, and on an exact half the even neighbour
// wins, which depends on the parity of v / u - m. Following that parity through: with m
// even the decrements run (m + 1,) m, m, ...; with m odd, (m,) m + 1, m + 1, ... So from the
// second step within a binade on, every step takes the same decrement d, and a run of s
// such steps is v - s d exactly, as long as each stays above the floor and the threshold.
inline double lowerValue(double v, long double ac, long double threshold, double floor, long long times) {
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
        const double d = v1 - v2;
        const long double aboveFloor = (static_cast<long double>(v2) - floor) / d;
        if (aboveFloor < static_cast<long double>(s)) s = static_cast<long long>(aboveFloor) + 1;
        const long double aboveThreshold = (static_cast<long double>(v2) - threshold) / d;
        if (aboveThreshold + 1 < static_cast<long double>(s)) s = static_cast<long long>(aboveThreshold) + 2;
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

// Equal operands give equal results; a NaN is never taken as known.
inline bool sameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}
inline bool sameBits(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

inline void amounts(const ColourState& s, const std::array<double, 3>& weight, long double ac[3]) {
    for (int plane = 0; plane < 3; ++plane) ac[plane] = static_cast<long double>(s.amount) * weight[plane];
}

inline VertexColour whiteSample(const ColourState& s, const std::array<double, 3>& weight, long long times,
                                WhiteSampleMemo* memo) {
    long double ac[3];
    amounts(s, weight, ac);
    bool known = memo && memo->valid && memo->times == times;
    for (int plane = 0; known && plane < 3; ++plane)
        known = sameBits(memo->ac[plane], ac[plane]) && sameBits(memo->floor[plane], s.colour[plane]);
    if (!known) {
        const auto lower = s.plainDeposit ? lowerPlain : lowerValue;
        double sample[3];
        for (int plane = 0; plane < 3; ++plane) {
            const double floor = s.colour[plane];
            sample[plane] = lower(255.0, ac[plane], ac[plane] + floor, floor, times);
        }
        if (!memo) return {levelByte(sample[0]), levelByte(sample[1]), levelByte(sample[2])};
        memo->valid = true;
        for (int plane = 0; plane < 3; ++plane) {
            memo->ac[plane] = ac[plane];
            memo->floor[plane] = s.colour[plane];
            memo->v[plane] = sample[plane];
        }
        memo->times = times;
    }
    return {levelByte(memo->v[0]), levelByte(memo->v[1]), levelByte(memo->v[2])};
}

inline void lowerCell(double* const planes[3], std::size_t cell, const ColourState& s,
                      const std::array<double, 3>& weight, long long times) {
    long double ac[3];
    amounts(s, weight, ac);
    const auto lower = s.plainDeposit ? lowerPlain : lowerValue;
    for (int plane = 0; plane < 3; ++plane) {
        const double floor = s.colour[plane];
        double& v = planes[plane][cell];
        v = lower(v, ac[plane], ac[plane] + floor, floor, times);
    }
}

inline VertexColour depositWeighted(Canvas& canvas, const ColourState& s, const std::array<double, 3>& weight,
                                    double x, double y, double limit, WhiteSampleMemo* memo = nullptr) {
    const long long times = depositTimes(limit);
    // The mapping is the same for every repetition, so one conversion (and at most one
    // report of a vertex whose coordinates cannot be converted) stands for all of them.
    bool failX = false, failY = false;
    const int px = canvas.pixelFromReal(true, x, failX);
    const int py = canvas.pixelFromReal(false, y, failY);
    if (failX || failY) canvas.reportMappingError();
    const VertexColour colour = reference::whiteSample(s, weight, times, memo);
    if (canvas.pixelOnCanvas(px, py)) {
        double* const planes[3] = {canvas.store.plane(0), canvas.store.plane(1), canvas.store.plane(2)};
        reference::lowerCell(planes,
                             static_cast<std::size_t>(py) * static_cast<std::size_t>(canvas.width()) +
                                 static_cast<std::size_t>(px),
                             s, weight, times);
        canvas.store.markPixel(px, py);
    }
    return colour;
}

inline VertexColour addColorToPixels(Canvas& canvas, const ColourState& s, int i, int n, double x, double y,
                                     double limit, int j, int p) {
    return reference::depositWeighted(canvas, s, channelWeights(s, i, n, j, p), x, y, limit);
}

// --- The tables ---
class StepTables {
public:
    // theta_j of a step, as the vertex loop accumulates it, and cos and sin of each
    // (the function taken on the widened angle, stored as a double).
    struct Angles {
        double dTheta = 0;
        std::vector<double> theta, c, z;
    };
    const Angles& angles(double dTheta);

    // The wobble's sine, and for "Tan Thing" its cosine, of each vertex angle.
    struct Wobble {
        double dTheta = 0, beta = 0;
        bool tan = false;
        std::vector<long double> s, c;
    };
    const Wobble& wobble(const Angles& a, bool tan, double beta);

    // The terms styles 6, 7 and 8 add per vertex (see shapeTerms in StepGenerator.cpp).
    struct Extra {
        DrawingStyle style = DrawingStyle::None;
        int w = 0, h = 0, L = 0;
        double dTheta = 0, lissaPhase = 0, lissaOffset = 0, widthOffset = 0;
        std::vector<long double> e1, e2, e3;
    };
    const Extra* extra(const Angles& a, DrawingStyle style, int w, int h, int L, double lissaPhase,
                       double lissaOffset, double widthOffset);

    // The alternate colouring's channel weights of each vertex, for one value of the
    // step's angle A (when the step multiplier is 0, A is the same for every step).
    struct Weights {
        double a = 0, phase = 0;
        int thetaMultiplier = 0, p = 0;
        std::size_t count = 0;
        std::vector<std::array<double, 3>> w;
    };
    // When it is keyed anew (`fresh`), its entries are left for the caller to fill, with
    // weightOf for each or fillWeights for all.
    Weights& weightsFor(double a, double phase, int thetaMultiplier, int p, std::size_t count, bool& fresh);
    static std::array<double, 3> weightOf(const Weights& g, std::size_t j);
    void fillWeights();

    // The last white sample of the deposit (see WhiteSampleMemo).
    WhiteSampleMemo memo;

    // A step's vertices placed before any is deposited, when several threads share a step.
    struct Placed {
        double x = 0, y = 0;
        std::uint32_t cell = 0;  // y * W + x of the pixel, when on the canvas
        bool finite = false;
        bool onCanvas = false;
        VertexColour colour{};
    };
    std::vector<Placed> placed;
    // One white-sample memo for every block of vertices placed apart.
    std::vector<WhiteSampleMemo> blockMemos;
    // For every block and part of the store, the vertices deposited there, in order.
    std::vector<std::vector<std::uint32_t>> tileLists;

    // Tables built so far, for the tests.
    int builds = 0;

    // Threads to build long tables with; every entry is computed alone, so the values do
    // not depend on it.
    WorkerTeam* team = nullptr;

private:
    void forBlocks(std::size_t count, const std::function<void(std::size_t, std::size_t)>& body);
    Angles angles_;
    bool anglesValid_ = false;
    Wobble wobble_;
    bool wobbleValid_ = false;
    Extra extra_;
    bool extraValid_ = false;
    Weights weights_;
    bool weightsValid_ = false;
};

using LD = long double;

inline bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline void StepTables::forBlocks(std::size_t count,
                                  const std::function<void(std::size_t, std::size_t)>& body) {
    const int blocks = team && count >= 64 ? team->size() : 1;
    if (blocks == 1) {
        body(0, count);
        return;
    }
    team->run(blocks, [&](int b) {
        const auto n = static_cast<std::size_t>(blocks);
        body(count * static_cast<std::size_t>(b) / n, count * static_cast<std::size_t>(b + 1) / n);
    });
}

inline const StepTables::Angles& StepTables::angles(double dTheta) {
    if (anglesValid_ && same(angles_.dTheta, dTheta)) return angles_;
    ++builds;
    angles_.dTheta = dTheta;
    angles_.theta.clear();
    angles_.c.clear();
    angles_.z.clear();
    double theta = 0;
    while (theta < kTwoPi) {
        angles_.theta.push_back(theta);
        const double next = static_cast<double>(LD(theta) + dTheta);
        if (next == theta) break;
        theta = next;
    }
    angles_.c.resize(angles_.theta.size());
    angles_.z.resize(angles_.theta.size());
    forBlocks(angles_.theta.size(), [this](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) {
            angles_.c[j] = static_cast<double>(std::cos(LD(angles_.theta[j])));
            angles_.z[j] = static_cast<double>(std::sin(LD(angles_.theta[j])));
        }
    });
    anglesValid_ = true;
    wobbleValid_ = extraValid_ = weightsValid_ = false;
    return angles_;
}

inline const StepTables::Wobble& StepTables::wobble(const Angles& a, bool tan, double beta) {
    if (wobbleValid_ && wobble_.tan == tan && same(wobble_.beta, beta) && same(wobble_.dTheta, a.dTheta))
        return wobble_;
    ++builds;
    wobble_.dTheta = a.dTheta;
    wobble_.beta = beta;
    wobble_.tan = tan;
    wobble_.s.resize(a.theta.size());
    wobble_.c.resize(tan ? a.theta.size() : 0);
    forBlocks(a.theta.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) {
            if (tan) {
                const LD arg = -LD(a.theta[j]) * beta;
                wobble_.s[j] = std::sin(arg);
                wobble_.c[j] = std::cos(arg);
            } else {
                wobble_.s[j] = std::sin(LD(a.theta[j]) * beta);
            }
        }
    });
    wobbleValid_ = true;
    return wobble_;
}

inline const StepTables::Extra* StepTables::extra(const Angles& a, DrawingStyle style, int w, int h, int L,
                                                  double lissaPhase, double lissaOffset, double widthOffset) {
    if (style != DrawingStyle::Lissajous && style != DrawingStyle::Test && style != DrawingStyle::Vondu1383)
        return nullptr;
    Extra& x = extra_;
    if (extraValid_ && x.style == style && x.w == w && x.h == h && x.L == L && same(x.dTheta, a.dTheta) &&
        same(x.lissaPhase, lissaPhase) && same(x.lissaOffset, lissaOffset) &&
        same(x.widthOffset, widthOffset))
        return &x;
    ++builds;
    x.style = style;
    x.w = w;
    x.h = h;
    x.L = L;
    x.dTheta = a.dTheta;
    x.lissaPhase = lissaPhase;
    x.lissaOffset = lissaOffset;
    x.widthOffset = widthOffset;
    const std::size_t n = a.theta.size();
    x.e1.resize(n);
    x.e2.resize(n);
    x.e3.resize(style == DrawingStyle::Vondu1383 ? n : 0);
    const double D = static_cast<double>(LD(L) + 1 + lissaOffset);
    forBlocks(n, [&](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) {
            const double theta = a.theta[j];
            if (style == DrawingStyle::Lissajous) {
                x.e1[j] = std::sin(LD(w) * theta + lissaPhase);
                x.e2[j] = std::sin(LD(h) * theta);
            } else if (style == DrawingStyle::Test) {
                x.e1[j] = std::cos((LD(w) + widthOffset) * theta / D);
                x.e2[j] = std::sin(LD(w) * theta / D);
            } else {
                x.e1[j] = std::cos(LD(w) * theta);
                x.e2[j] = std::sin(LD(w) * theta);
                x.e3[j] = std::sin(LD(h) * theta);
            }
        }
    });
    extraValid_ = true;
    return &x;
}

inline StepTables::Weights& StepTables::weightsFor(double a, double phase, int thetaMultiplier, int p,
                                                   std::size_t count, bool& fresh) {
    Weights& g = weights_;
    fresh = !(weightsValid_ && same(g.a, a) && same(g.phase, phase) && g.thetaMultiplier == thetaMultiplier &&
              g.p == p && g.count == count);
    if (!fresh) return g;
    ++builds;
    g.a = a;
    g.phase = phase;
    g.thetaMultiplier = thetaMultiplier;
    g.p = p;
    g.count = count;
    g.w.resize(count);
    weightsValid_ = true;
    return g;
}

inline std::array<double, 3> StepTables::weightOf(const Weights& g, std::size_t j) {
    return alternateWeights(g.phase, g.a, vertexAngleB(g.phase, g.thetaMultiplier, static_cast<int>(j), g.p));
}

inline void StepTables::fillWeights() {
    Weights& g = weights_;
    forBlocks(g.count, [&g](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) g.w[j] = weightOf(g, j);
    });
}

// --- The step ---
struct StepContext {
    Canvas& canvas;
    const ColourState& colour;
    const LiveSettings& live;
    const FrameValues& frame;
    const CurveSampler* curve = nullptr;  // asked only while the path has points
    int pathPoints = 0;                   // n, the points of CurrentPath
    double widthFactor = 1.0;             // Fw and Fh of the step (style 5)
    double heightFactor = 1.0;
    VertexRecorder* recorder = nullptr;
    std::function<void(const std::string&)> showMessage;
    // The run's tables of sines and cosines; without them every one is taken afresh.
    StepTables* tables = nullptr;
    // Threads to place and deposit a step's vertices with (used with the tables only);
    // the bytes are those of one thread.
    WorkerTeam* team = nullptr;
    std::size_t sharedFrom = 128;  // the fewest vertices of a step shared out
};

// cos and sin of one angle, taken once for the many points a step turns by it.
struct Turn {
    LD co, si;
    explicit Turn(double angle) : co(std::cos(LD(angle))), si(std::sin(LD(angle))) {}
    kCoord apply(double x, double y, double cx, double cy) const {
        return {static_cast<double>(cx + co * (LD(x) - cx) - si * (LD(y) - cy)),
                static_cast<double>(cy + si * (LD(x) - cx) + co * (LD(y) - cy))};
    }
};

inline double pathFraction(int i, int n, double phaseOffset) {
    double t = static_cast<double>(LD(i) / n - phaseOffset);
    if (t < 0) t = static_cast<double>(LD(t) + 1);
    return t;
}

inline kCoord straightPoint(const StepInputs& in, double t) {
    return {static_cast<double>(LD(in.pathAx) + (LD(in.pathBx) - in.pathAx) * t),
            static_cast<double>(LD(in.pathAy) + (LD(in.pathBy) - in.pathAy) * t)};
}

// Where the style puts the outline's centre before the path source is considered.
inline kCoord styleCentre(const StepInputs& in, const LiveSettings& live, double t) {
    const int w = live.ellipseWidth;
    const int h = live.ellipseHeight;
    if (in.style != DrawingStyle::Test && in.style != DrawingStyle::Vondu1383) return straightPoint(in, t);
    const double phi = static_cast<double>(w * (LD(t) * 2 * kPi));
    if (in.style == DrawingStyle::Test) {
        const kCoord p = straightPoint(in, t);
        const double angle = static_cast<double>(std::cos(LD(phi)) / (h + 1));
        return Turn(angle).apply(p.X, p.Y, in.pathBx, in.pathBy);
    }
    const kCoord turned = Turn(phi).apply(in.pathBx, in.pathBy, in.pathAx, in.pathAy);
    return {static_cast<double>(turned.X + std::cos(LD(phi)) / (h + 1)),
            static_cast<double>(turned.Y + std::sin(LD(phi)) / (h + 1))};
}

inline double rockedIota(double iota, const LiveSettings& live, const FrameValues& frame, double t) {
    const double amplitude =
        static_cast<double>(live.rockerStart + LD(live.rockerEnd - live.rockerStart) * t);
    const double rock = static_cast<double>(std::sin((LD(live.rocks) + frame.rocksOffset) * t * 2 * kPi) *
                                            ((LD(amplitude) + frame.rockerOffset) / 100));
    return static_cast<double>(LD(iota) + rock);
}

// What a step fixes before its vertex loop.
struct StepSetup {
    double t = 0;
    kCoord centre;
    kCoord rotation;
    double iota = 0;
    double dTheta = 0;
    int p = 0;
};

// The angular step 2pi / (3 g); nothing when the grain gives none (0, negative, not a
// number, or more vertices than any outline can use).
inline std::optional<double> angularStep(double grain, int& p) {
    const LD threeG = 3.0L * grain;
    if (!(threeG > 0 && threeG <= 1e6L)) return std::nullopt;
    p = static_cast<int>(std::floor(threeG));
    return static_cast<double>(kTwoPi / threeG);
}

inline StepSetup setUpStep(const StepContext& ctx, const StepInputs& in) {
    const LiveSettings& live = ctx.live;
    StepSetup s;
    s.t = pathFraction(in.i, in.n, ctx.frame.pathPhaseOffset);
    const kCoord mouse{ConvertXtoXCoord(live.mouseX, live.startScalePosition),
                       ConvertYtoYCoord(live.mouseY, live.startScalePosition)};
    const bool hasCurve = ctx.pathPoints > 0 && ctx.curve != nullptr;
    const kCoord curvePoint = hasCurve ? ctx.curve->pointAt(live.variableSpeedBezier, s.t) : kCoord{};
    s.centre = styleCentre(in, live, s.t);
    s.iota = rockedIota(in.iota, live, ctx.frame, s.t);
    if (live.followPath)
        s.centre = mouse;
    else if (live.bezierPath && hasCurve)
        s.centre = curvePoint;
    s.rotation = {in.rotateX, in.rotateY};
    if (live.followRotate)
        s.rotation = mouse;
    else if (live.bezierRotate && hasCurve)
        s.rotation = curvePoint;
    return s;
}

// The sines and cosines of one vertex: c and z of theta, the wobble's sine (and for
// "Tan Thing" its cosine) and the style's own terms. Taken afresh or read from the tables;
// the formulas below are the same either way.
struct VertexTrig {
    double c = 0, z = 0;
    LD ws = 0, wc = 0;
    LD e1 = 0, e2 = 0, e3 = 0;
};

inline VertexTrig takeTrig(const StepContext& ctx, const StepInputs& in, double theta) {
    VertexTrig t;
    t.c = static_cast<double>(std::cos(LD(theta)));
    t.z = static_cast<double>(std::sin(LD(theta)));
    if (in.style == DrawingStyle::TanThing) {
        const LD arg = -LD(theta) * in.bumps;
        t.ws = std::sin(arg);
        t.wc = std::cos(arg);
    } else {
        t.ws = std::sin(LD(theta) * in.bumps);  // beta theta for "Line": the same product
    }
    const int w = ctx.live.ellipseWidth;
    const int h = ctx.live.ellipseHeight;
    if (in.style == DrawingStyle::Lissajous) {
        t.e1 = std::sin(LD(w) * theta + in.lissaPhase);
        t.e2 = std::sin(LD(h) * theta);
    } else if (in.style == DrawingStyle::Test) {
        const double D = static_cast<double>(LD(ctx.live.lissaDelta) + 1 + ctx.frame.lissaOffset);
        t.e1 = std::cos((LD(w) + ctx.frame.ellipseWidthOffset) * theta / D);
        t.e2 = std::sin(LD(w) * theta / D);
    } else if (in.style == DrawingStyle::Vondu1383) {
        t.e1 = std::cos(LD(w) * theta);
        t.e2 = std::sin(LD(w) * theta);
        t.e3 = std::sin(LD(h) * theta);
    }
    return t;
}

// The wobble term k of the style.
inline double wobble(DrawingStyle style, const VertexTrig& t, double delta) {
    if (style == DrawingStyle::TanThing) return static_cast<double>(t.ws / t.wc / delta);
    if (style == DrawingStyle::Line) return static_cast<double>(t.ws / (delta / 2.0L));
    return static_cast<double>(t.ws / delta);
}

// The shape point of the style table, before the outline is turned.
inline kCoord shapePoint(const StepContext& ctx, const StepInputs& in, kCoord C, const VertexTrig& t) {
    const LD r = in.radius;
    const double c = t.c;
    const double z = t.z;
    const double k = wobble(in.style, t, in.smooth);
    const int L = ctx.live.lissaDelta;
    auto out = [](LD x, LD y) { return kCoord{static_cast<double>(x), static_cast<double>(y)}; };
    switch (in.style) {
        case DrawingStyle::SineWobble:
        case DrawingStyle::TanThing:
            return out(C.X + r * c * (2 - LD(k)) / 2, C.Y + r * z * (2 - LD(k)) / 2);
        case DrawingStyle::Line:
            if (k != 0) return out(C.X + 1.0L, C.Y + LD(c) / k);
            return out(C.X, C.Y + LD(c));
        case DrawingStyle::Circles: {
            const LD S = ctx.canvas.currentScale;
            const LD c5 = LD(c) * c * c * c * c;
            const LD z5 = LD(z) * z * z * z * z;
            return out(C.X + (1 + LD(k)) * ((LD(in.i) / in.n) * (2 * S) - S + r * c5),
                       C.Y + (1 - LD(k)) * r * z5);
        }
        case DrawingStyle::Ellipses:
            return out(C.X + r * ctx.widthFactor * c * (2 - LD(k)) / 2,
                       C.Y + r * ctx.heightFactor * z * (2 - LD(k)) / 2);
        case DrawingStyle::Lissajous:
            return out(C.X + t.e1 * r * 0.75L * (2 - LD(k)) / 2, C.Y + t.e2 * r * 0.75L * (2 - LD(k)) / 2);
        case DrawingStyle::Test: {
            const double a = static_cast<double>(t.e1);
            const double b = static_cast<double>(t.e2);
            return out(C.X + (r + k) * (LD(c) + a) / 2, C.Y + (r + k) * (LD(z) + b) / 2);
        }
        default: {  // vondu1383
            const double a = static_cast<double>(t.e1 / (L + 1));
            const double b = static_cast<double>(t.e2 / (L + 1));
            return out(C.X + (LD(a) + r + k) * c, C.Y + (LD(b) + r + k) * z);
        }
    }
}

// The pivot of the vertex: the rotation centre, wobbling on a circle (or, with cb31,
// along a diagonal) of half the radius; style 8 shifts it by sin(h theta).
inline kCoord pivot(const StepContext& ctx, const StepInputs& in, kCoord rho, const VertexTrig& t) {
    kCoord q = rho;
    if (ctx.live.wobbleRotation) {
        q.X = static_cast<double>(rho.X + LD(in.radius) * t.c / 2);
        q.Y = static_cast<double>(rho.Y + LD(in.radius) * (ctx.live.use31 ? t.c : t.z) / 2);
    }
    if (in.style == DrawingStyle::Vondu1383) {
        const LD shift = t.e3;
        q = {static_cast<double>(q.X + shift), static_cast<double>(q.Y + shift)};
    }
    return q;
}

// Where vertex j lands: the shape point turned about the pivot.
inline kCoord placeVertex(const StepContext& ctx, const StepInputs& in, const StepSetup& s, const Turn& turn,
                          const VertexTrig& t) {
    const kCoord q = pivot(ctx, in, s.rotation, t);
    const kCoord shape = shapePoint(ctx, in, s.centre, t);
    return turn.apply(shape.X, shape.Y, q.X, q.Y);
}

// Places, deposits and records vertex j.
inline void emitVertex(const StepContext& ctx, const StepInputs& in, const StepSetup& s, const Turn& turn,
                       const VertexTrig& t, int j, const std::array<double, 3>* weights) {
    const kCoord v = placeVertex(ctx, in, s, turn, t);
    // Such a vertex (smooth 0 from the frame batch, say) has no place in the picture
    // or the document; it is skipped and keeps its index.
    if (!std::isfinite(v.X) || !std::isfinite(v.Y)) return;
    const VertexColour colour =
        weights ? reference::depositWeighted(ctx.canvas, ctx.colour, *weights, v.X, v.Y, in.limit,
                                             &ctx.tables->memo)
                : reference::addColorToPixels(ctx.canvas, ctx.colour, in.i, in.n, v.X, v.Y, in.limit, j, s.p);
    if (ctx.recorder) ctx.recorder->recordVertex(in.i, j, v.X, v.Y, packColour(colour));
}

// A step's sines and cosines as the tables hold them, and the channel weights of each vertex.
struct StepTrig {
    const StepTables::Angles& angles;
    const StepTables::Wobble& wob;
    const StepTables::Extra* extra;
    const StepTables::Weights* weights;

    VertexTrig at(std::size_t j) const {
        VertexTrig t;
        t.c = angles.c[j];
        t.z = angles.z[j];
        t.ws = wob.s[j];
        if (wob.tan) t.wc = wob.c[j];
        if (extra) {
            t.e1 = extra->e1[j];
            t.e2 = extra->e2[j];
            if (!extra->e3.empty()) t.e3 = extra->e3[j];
        }
        return t;
    }
    const std::array<double, 3>& weight(std::size_t j) const {
        static const std::array<double, 3> kPlain{1, 1, 1};
        return weights ? weights->w[j] : kPlain;
    }
};

// The part of the store whose thread deposits into a cell. Runs of eight cells (a cache
// line of one plane) stay together; the hash spreads a compact outline over every part.
inline int tileOf(std::uint32_t cell, int tiles) {
    const std::uint32_t line = (cell >> 3) * 0x9E3779B1u;
    return static_cast<int>((static_cast<std::uint64_t>(line) * static_cast<std::uint32_t>(tiles)) >> 32);
}

// What the threads sharing a step count between them.
struct SharedStep {
    int blocks = 0, tiles = 0;
    std::atomic<int> nextBlock{0}, placedBlocks{0}, nextTile{0};
    std::atomic<bool> failed{false}, onCanvas{false};
};

// The step on several threads, in two stages within one job. First the vertices are
// placed in blocks (positions, pixels, colours and the colouring's weights depend on the
// step alone, not on the store). Once every block is placed, each thread takes parts of the
// store and deposits, in vertex order, the vertices that land in its part: the deposits
// into one pixel keep their order, so every cell ends as on one thread; one part is the
// recording of the vertices, in order. Every thread takes whatever block or part is left,
// and waits only for blocks that others are already placing, so a late thread holds
// nothing up. A step in which some coordinate cannot become a pixel is left to one thread,
// which reports it in order; nothing of it has been deposited then.
inline bool drawShared(const StepContext& ctx, const StepInputs& in, const StepSetup& s, const Turn& turn,
                       StepTrig trig, StepTables::Weights* freshWeights) {
    StepTables& tables = *ctx.tables;
    WorkerTeam& team = *ctx.team;
    const std::size_t count = trig.angles.theta.size();
    const long long times = depositTimes(in.limit);
    Canvas& canvas = ctx.canvas;
    const int w = canvas.width();
    SharedStep shared;
    shared.blocks = 2 * team.size();
    shared.tiles = 4 * team.size();
    tables.placed.resize(count);
    tables.blockMemos.resize(static_cast<std::size_t>(shared.blocks));
    // The vertices of block b that land in part t, in order: tileLists[b * tiles + t].
    tables.tileLists.resize(static_cast<std::size_t>(shared.blocks) * static_cast<std::size_t>(shared.tiles));
    double* const planes[3] = {canvas.store.planeForWriting(0), canvas.store.planeForWriting(1),
                               canvas.store.planeForWriting(2)};

    const auto place = [&](int b) {
        WhiteSampleMemo& memo = tables.blockMemos[static_cast<std::size_t>(b)];
        const auto blocks = static_cast<std::size_t>(shared.blocks);
        const std::size_t first = count * static_cast<std::size_t>(b) / blocks;
        const std::size_t last = count * static_cast<std::size_t>(b + 1) / blocks;
        bool anyOnCanvas = false, anyFailed = false;
        std::vector<std::uint32_t>* lists =
            &tables.tileLists[static_cast<std::size_t>(b) * static_cast<std::size_t>(shared.tiles)];
        for (int t = 0; t < shared.tiles; ++t) lists[t].clear();
        for (std::size_t j = first; j < last; ++j) {
            if (freshWeights) freshWeights->w[j] = StepTables::weightOf(*freshWeights, j);
            StepTables::Placed& out = tables.placed[j];
            const kCoord v = placeVertex(ctx, in, s, turn, trig.at(j));
            out.finite = std::isfinite(v.X) && std::isfinite(v.Y);
            out.onCanvas = false;
            if (!out.finite) continue;
            out.x = v.X;
            out.y = v.Y;
            bool failX = false, failY = false;
            const int px = canvas.pixelFromReal(true, v.X, failX);
            const int py = canvas.pixelFromReal(false, v.Y, failY);
            anyFailed = anyFailed || failX || failY;
            out.colour = reference::whiteSample(ctx.colour, trig.weight(j), times, &memo);
            if (canvas.pixelOnCanvas(px, py)) {
                anyOnCanvas = out.onCanvas = true;
                out.cell = static_cast<std::uint32_t>(py) * static_cast<std::uint32_t>(w) +
                           static_cast<std::uint32_t>(px);
                lists[tileOf(out.cell, shared.tiles)].push_back(static_cast<std::uint32_t>(j));
            }
        }
        if (anyFailed) shared.failed.store(true, std::memory_order_relaxed);
        if (anyOnCanvas) shared.onCanvas.store(true, std::memory_order_relaxed);
    };
    const auto deposit = [&](int part) {
        if (part == 0) {
            for (std::size_t j = 0; j < count; ++j) {
                const StepTables::Placed& v = tables.placed[j];
                if (!v.finite) continue;
                if (v.onCanvas)
                    canvas.store.markPixel(static_cast<int>(v.cell % static_cast<std::uint32_t>(w)),
                                           static_cast<int>(v.cell / static_cast<std::uint32_t>(w)));
                if (ctx.recorder)
                    ctx.recorder->recordVertex(in.i, static_cast<int>(j), v.x, v.y, packColour(v.colour));
            }
            return;
        }
        const auto tile = static_cast<std::size_t>(part - 1);
        for (std::size_t b = 0; b < static_cast<std::size_t>(shared.blocks); ++b)
            for (const std::uint32_t j : tables.tileLists[b * static_cast<std::size_t>(shared.tiles) + tile])
                reference::lowerCell(planes, tables.placed[j].cell, ctx.colour, trig.weight(j), times);
    };
    team.run(team.size(), [&](int) {
        for (int b = shared.nextBlock.fetch_add(1); b < shared.blocks; b = shared.nextBlock.fetch_add(1)) {
            place(b);
            if (shared.placedBlocks.fetch_add(1, std::memory_order_acq_rel) + 1 == shared.blocks)
                shared.placedBlocks.notify_all();
        }
        awaitAtLeast(shared.placedBlocks, shared.blocks);
        if (shared.failed.load(std::memory_order_relaxed)) return;
        for (int part = shared.nextTile.fetch_add(1); part <= shared.tiles;
             part = shared.nextTile.fetch_add(1))
            deposit(part);
    });
    if (shared.failed) return false;
    if (shared.onCanvas) canvas.store.noteWritten();
    return true;
}

// The vertex loop with every sine and cosine read from the run's tables.
inline void drawFromTables(const StepContext& ctx, const StepInputs& in, const StepSetup& s, const Turn& turn,
                           double dTheta) {
    StepTables& tables = *ctx.tables;
    const StepTables::Angles& angles = tables.angles(dTheta);
    const StepTables::Wobble& wob = tables.wobble(angles, in.style == DrawingStyle::TanThing, in.bumps);
    const StepTables::Extra* extra =
        tables.extra(angles, in.style, ctx.live.ellipseWidth, ctx.live.ellipseHeight, ctx.live.lissaDelta,
                     in.lissaPhase, ctx.frame.lissaOffset, ctx.frame.ellipseWidthOffset);
    const std::size_t count = angles.theta.size();
    const bool shared = ctx.team && ctx.team->size() > 1 && count >= ctx.sharedFrom;
    // Shared out, a new table of weights is filled as the vertices are placed.
    bool fresh = false;
    StepTables::Weights* weights =
        ctx.colour.alternate ? &tables.weightsFor(stepAngleA(ctx.colour, in.i, in.n), ctx.colour.phase,
                                                  ctx.colour.thetaMultiplier, s.p, count, fresh)
                             : nullptr;
    const StepTrig trig{angles, wob, extra, weights};
    if (shared && drawShared(ctx, in, s, turn, trig, fresh ? weights : nullptr)) return;
    if (fresh && !shared) tables.fillWeights();
    for (std::size_t j = 0; j < count; ++j)
        emitVertex(ctx, in, s, turn, trig.at(j), static_cast<int>(j), &trig.weight(j));
}

inline void DrawByParameters(const StepContext& ctx, const StepInputs& in) {
    if (!isDrawingStyle(in.style) || in.n < 1) return;
    StepSetup s = setUpStep(ctx, in);
    const std::optional<double> dTheta = angularStep(in.grain, s.p);
    if (!dTheta) {
        if (ctx.showMessage) ctx.showMessage("huh");
        return;
    }
    const Turn turn(s.iota);
    if (ctx.tables) {
        drawFromTables(ctx, in, s, turn, *dTheta);
        return;
    }
    double theta = 0;
    for (int j = 0; theta < kTwoPi; ++j) {
        emitVertex(ctx, in, s, turn, takeTrig(ctx, in, theta), j, nullptr);
        const double next = static_cast<double>(LD(theta) + *dTheta);
        if (next == theta) break;
        theta = next;
    }
}

// --- The run ---
// One interpolated quantity: the current value and what every step adds to it.
struct Ramp {
    double current = 0;
    double delta = 0;
    void advance() { current = static_cast<double>(LD(current) + delta); }
};

inline Ramp ramp(double q0, double q1, int n) {
    return {q0, n == 1 ? 0.0 : static_cast<double>((LD(q1) - q0) / n)};
}

// The current values of a run.
struct RunValues {
    Ramp iota, radius, bumps, smooth, limit, grain, amount, rotateX, rotateY;
    Ramp colour[3];

    RunValues(const DrawParameters& p) {
        const int n = p.n;
        iota = ramp(p.iotaStart, p.iotaEnd, n);
        radius = ramp(p.radiusStart, p.radiusEnd, n);
        bumps = ramp(p.bumpsStart, p.bumpsEnd, n);
        smooth = ramp(p.smoothStart, p.smoothEnd, n);
        limit = ramp(p.limitStart, p.limitEnd, n);
        grain = ramp(p.grainStart, p.grainEnd, n);
        amount = ramp(p.amountStart, p.amountEnd, n);
        rotateX = p.moveRotation ? ramp(p.rotateAx, p.rotateBx, n) : Ramp{p.rotateAx, 0};
        rotateY = p.moveRotation ? ramp(p.rotateAy, p.rotateBy, n) : Ramp{p.rotateAy, 0};
        for (int c = 0; c < 3; ++c) colour[c] = ramp(p.colourStart[c], p.colourEnd[c], n);
    }

    void advance() {
        for (Ramp* r : {&colour[0], &colour[1], &colour[2], &iota, &radius, &bumps, &smooth, &amount, &grain,
                        &limit, &rotateX, &rotateY})
            r->advance();
    }
};

// Clears the running flag however the run ends, a thrown failure included.
struct RunningGuard {
    RunState& state;
    ~RunningGuard() { state.running = false; }
};

inline void drawStep(Canvas& canvas, const DrawParameters& p, const FrameValues& frame, RunHooks& hooks,
                     const RunValues& v, int i, const EllipseFactors& factors, StepTables* tables,
                     WorkerTeam* team, int sharedFrom) {
    const LiveSettings live = hooks.liveSettings();
    ColourState colour;
    colour.colour = {v.colour[0].current, v.colour[1].current, v.colour[2].current};
    colour.amount = v.amount.current;
    colour.alternate = p.alternateColouring;
    colour.stepMultiplier = live.stepColorMultiplier;
    colour.thetaMultiplier = live.thetaColorMultiplier;
    colour.phase = frame.phase;
    colour.plainDeposit = tables == nullptr;
    const StepContext ctx{canvas,
                          colour,
                          live,
                          frame,
                          hooks.curve(),
                          hooks.pathPoints(),
                          factors.width,
                          factors.height,
                          hooks.recorder(),
                          [&hooks](const std::string& text) { hooks.showMessage(text); },
                          tables,
                          team,
                          static_cast<std::size_t>(std::max(1, sharedFrom))};
    StepInputs in;
    in.style = p.style;
    in.i = i;
    in.n = p.n;
    in.radius = v.radius.current;
    in.limit = v.limit.current;
    in.grain = v.grain.current;
    in.bumps = v.bumps.current;
    in.rotateX = v.rotateX.current;
    in.rotateY = v.rotateY.current;
    in.smooth = v.smooth.current;
    in.iota = v.iota.current;
    in.lissaPhase = p.lissaPhase;
    in.pathAx = p.pathAx;
    in.pathBx = p.pathBx;
    in.pathAy = p.pathAy;
    in.pathBy = p.pathBy;
    reference::DrawByParameters(ctx, in);
}

inline void runDraw(Canvas& canvas, const DrawParameters& params, const FrameValues& frame, RunState& state,
                    RunHooks& hooks, const RunOptions& options) {
    RunningGuard guard{state};
    StepTables tables;
    StepTables* const shared = options.reference ? nullptr : &tables;
    // Started once per run; the workers sleep between steps.
    std::optional<WorkerTeam> team;
    if (shared && options.threads > 1) {
        team.emplace(options.threads);
        tables.team = &*team;
    }
    // The canvas converts with the team while the run lasts, and never after it.
    struct CanvasTeam {
        Canvas& canvas;
        ~CanvasTeam() { canvas.team = nullptr; }
    } canvasTeam{canvas};
    canvas.team = team ? &*team : nullptr;
    const int n = params.n;
    RunValues values(params);
    const double scaleDelta = ramp(params.scaleStart, params.scaleEnd, n).delta;
    canvas.currentScale = params.scaleStart;
    for (int i = 0; n >= 1 && i <= n; ++i) {
        values.advance();
        hooks.advanceProgress();
        canvas.currentScale = static_cast<double>(LD(canvas.currentScale) + scaleDelta);
        const EllipseFactors factors = ellipseFactors(i, n, params.ellipseA, params.ellipseB, frame);
        if (i != n)
            drawStep(canvas, params, frame, hooks, values, i, factors, shared, team ? &*team : nullptr,
                     options.sharedFrom);
        if (hooks.drawEachStep() || i == 0) hooks.showPicture();
        hooks.processEvents();
        if (i > params.stopIndex || state.stopRequest) break;
    }
    hooks.showPicture();
    hooks.resetProgress();
}

}  // namespace quill::reference

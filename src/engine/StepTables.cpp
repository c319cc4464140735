/*
 * Builds and caches a step's per-vertex sine and cosine tables, each rebuilt only when one of its
 * key operands changes bit for bit. angles comes first: wobble and extra take the Angles it
 * returns, and a rebuild of it drops every other table, since they all follow its theta list.
 * weightsFor only re-keys and sizes the weight table, leaving its entries for the caller to fill
 * through weightOf or fillWeights. Long tables are split into contiguous blocks across the worker
 * team when one is set; each entry is computed on its own, so the split never changes a value.
 */
#include "engine/StepTables.h"

#include <bit>
#include <cmath>

#include "base/Pi.h"
#include "base/WorkerTeam.h"
#include "engine/Deposit.h"

namespace quill {

namespace {

using LD = long double;

// Keys compare bit for bit: the same bits give the same arguments, whatever they hold.
bool same(double a, double b) {
    // Comparing bits rather than values makes 0.0 and -0.0 different keys, and lets a NaN key
    // match its own bits.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

void StepTables::forBlocks(std::size_t count, const std::function<void(std::size_t, std::size_t)>& body) {
    // With no team, or fewer than 64 entries, the body runs once on the calling thread over the
    // whole range.
    const int blocks = team && count >= 64 ? team->size() : 1;
    if (blocks == 1) {
        body(0, count);
        return;
    }
    team->run(blocks, [&](int b) {
        const auto n = static_cast<std::size_t>(blocks);
        // Block b covers [count*b/blocks, count*(b+1)/blocks); for example, 100 entries over 3
        // blocks give 0–33, 33–66 and 66–100, with no gap or overlap.
        body(count * static_cast<std::size_t>(b) / n, count * static_cast<std::size_t>(b + 1) / n);
    });
}

const StepTables::Angles& StepTables::angles(double dTheta) {
    if (anglesValid_ && same(angles_.dTheta, dTheta)) return angles_;
    ++builds;
    angles_.dTheta = dTheta;
    angles_.theta.clear();
    angles_.c.clear();
    angles_.z.clear();
    double theta = 0;
    while (theta < kTwoPi) {
        angles_.theta.push_back(theta);
        // Summing in long double and then rounding to double follows the vertex loop's
        // accumulation, so theta_j matches the loop's angle exactly.
        const double next = static_cast<double>(LD(theta) + dTheta);
        // Once adding dTheta no longer changes theta (a zero dTheta, for one), the list stops here
        // instead of looping forever.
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
    // The other tables were built from the old theta list, so they are dropped even if their own
    // keys still match.
    wobbleValid_ = extraValid_ = weightsValid_ = false;
    return angles_;
}

const StepTables::Wobble& StepTables::wobble(const Angles& a, bool tan, double beta) {
    if (wobbleValid_ && wobble_.tan == tan && same(wobble_.beta, beta) && same(wobble_.dTheta, a.dTheta))
        return wobble_;
    ++builds;
    wobble_.dTheta = a.dTheta;
    wobble_.beta = beta;
    wobble_.tan = tan;
    wobble_.s.resize(a.theta.size());
    // Only the tan variant needs cosines; otherwise c is emptied.
    wobble_.c.resize(tan ? a.theta.size() : 0);
    forBlocks(a.theta.size(), [&](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) {
            if (tan) {
                // The tan variant takes sin and cos of the negated product -theta*beta.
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

const StepTables::Extra* StepTables::extra(const Angles& a, DrawingStyle style, int w, int h, int L,
                                           double lissaPhase, double lissaOffset, double widthOffset) {
    // Other styles add no extra terms: nullptr tells the caller so and leaves the cached table
    // untouched.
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
    // D = L + 1 + lissaOffset, rounded once; for example, L 2 with an offset of 0.5 gives 3.5,
    // which divides the Test style's angles.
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

StepTables::Weights& StepTables::weightsFor(double a, double phase, int thetaMultiplier, int p,
                                            std::size_t count, bool& fresh) {
    Weights& g = weights_;
    // The table counts as fresh when any key differs, count included, or when a new Angles has
    // dropped it.
    fresh = !(weightsValid_ && same(g.a, a) && same(g.phase, phase) && g.thetaMultiplier == thetaMultiplier &&
              g.p == p && g.count == count);
    if (!fresh) return g;
    ++builds;
    g.a = a;
    g.phase = phase;
    g.thetaMultiplier = thetaMultiplier;
    g.p = p;
    g.count = count;
    // Resizing leaves old or zero entries in place, so a caller that sees fresh must fill every
    // entry before reading any.
    g.w.resize(count);
    weightsValid_ = true;
    return g;
}

// Each weight depends only on the key and the index j, which is what lets fillWeights share the
// entries out across threads.
std::array<double, 3> StepTables::weightOf(const Weights& g, std::size_t j) {
    return alternateWeightsPaired(g.phase, g.a,
                                  vertexAngleB(g.phase, g.thetaMultiplier, static_cast<int>(j), g.p));
}

void StepTables::fillWeights() {
    Weights& g = weights_;
    forBlocks(g.count, [&g](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) g.w[j] = weightOf(g, j);
    });
}

}  // namespace quill

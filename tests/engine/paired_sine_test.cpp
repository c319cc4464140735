// The alternate colouring's weights take one sincosl for two of their three functions where
// the frame phase is +0. That rests on two properties of the C library, checked here over
// millions of arguments: the sine is odd, bit for bit, and sincosl gives the bits of sinl
// and cosl. The check made at first use must refuse a library without either.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/Deposit.h"

namespace quill {
namespace {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        s_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t s_;
};

bool sameBits(long double a, long double b) {
    constexpr std::size_t kBytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    return std::memcmp(&a, &b, kBytes) == 0;
}

// The angles A of step i of N and B of vertex j of P, as the weights form them.
struct Angles {
    double phase, a, b;
};
Angles weightAngles(Rng& r, double phase) {
    ColourState s;
    s.alternate = true;
    s.phase = phase;
    s.stepMultiplier = r.below(21);
    const int n = 1 + r.below(600);
    const int p = 2 + r.below(1500);
    return {phase, stepAngleA(s, r.below(n), n), vertexAngleB(phase, r.below(21), r.below(p + 1), p)};
}

TEST(PairedSine, TheLibrarysSineIsOddAndSincosGivesSineAndCosine) {
    Rng r(31337);
    long long wrong = 0;
    constexpr long long kArguments = 3'000'000;
    for (long long k = 0; k < kArguments; ++k) {
        long double x;
        if (k % 2 == 0) {
            // The red weight's argument with the phase +0: (0 - A) + B.
            const Angles g = weightAngles(r, 0.0);
            x = static_cast<long double>(g.phase) - g.a + g.b;
        } else {
            // Any long double of moderate size, every mantissa bit set at random.
            const long double unit = static_cast<long double>(r.next() >> 1) * 0x1p-63L;
            x = std::ldexp(unit, r.below(50) - 40) * (r.below(2) ? 1 : -1);
        }
        long double s = 0, c = 0;
        sincosl(x, &s, &c);
        const bool odd = sameBits(sinl(-x), -sinl(x));
        const bool paired = sameBits(s, sinl(x)) && sameBits(c, cosl(x));
        if ((!odd || !paired) && ++wrong <= 5)
            ADD_FAILURE() << "argument " << static_cast<double>(x) << (odd ? "" : ": sinl(-x) != -sinl(x)")
                          << (paired ? "" : ": sincosl differs from sinl, cosl");
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(pairedSineHolds());
}

// Libraries that break one property over a stretch of arguments by one unit in the last
// place, and the one that breaks neither: only the last passes the check.
TEST(PairedSine, TheCheckAtFirstUseRefusesALibraryWithoutEitherProperty) {
    const LongDoubleTrig library = libraryTrig();
    EXPECT_TRUE(pairedSineHolds(library));
    LongDoubleTrig notOdd = library;
    notOdd.sin = [](long double x) { return x < -10 && x > -30 ? std::nextafter(sinl(x), 0.0L) : sinl(x); };
    EXPECT_FALSE(pairedSineHolds(notOdd));
    LongDoubleTrig sincosOff = library;
    sincosOff.sincos = [](long double x, long double* s, long double* c) {
        sincosl(x, s, c);
        if (x > 20 && x < 40) *c = std::nextafter(*c, 2.0L);
    };
    EXPECT_FALSE(pairedSineHolds(sincosOff));
}

// The paired form gives the three calls' weights, bit for bit: with the phase +0 (the
// paired form), -0 and any other angle (the three calls), and with A equal to B.
TEST(PairedSine, PairedWeightsAreTheThreeCallWeights) {
    Rng r(2718);
    long long wrong = 0;
    for (int k = 0; k < 400'000; ++k) {
        const double phase = k % 4 == 0   ? -0.0
                             : k % 4 == 1 ? static_cast<double>(r.below(64)) * 0.0981748
                                          : 0.0;
        Angles g = weightAngles(r, phase);
        if (k % 97 == 0) g.b = g.a;
        const auto want = alternateWeights(g.phase, g.a, g.b);
        const auto got = alternateWeightsPaired(g.phase, g.a, g.b);
        if (std::memcmp(want.data(), got.data(), sizeof want) != 0 && ++wrong <= 5)
            ADD_FAILURE() << "phase " << g.phase << ", A " << g.a << ", B " << g.b;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quill

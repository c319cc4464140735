// The deposit's jump over repeated subtractions against the plain loop, pass by pass, on
// ten million cases from a fixed seed: ordinary amounts and weights, values at binade
// edges, long double and double rounding ties, floors and thresholds hit exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/Deposit.h"

namespace quill {
namespace {

// The rule itself: while ac + floor < v, v becomes max(v - ac, floor), the difference in
// long double stored as a double; `times` passes at most.
double plainLoop(double v, long double ac, long double threshold, double floor, long long times) {
    for (long long t = 0; t < times; ++t) {
        if (!(threshold < v)) break;  // v stays, and so does the test
        v = std::max(static_cast<double>(v - ac), floor);
    }
    return v;
}

// A small fixed generator, so that the cases are the same on every library.
class Cases {
public:
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_ = 20261215;
};

struct Case {
    double v;
    long double ac;
    double floor;
    long long times;
};

Case makeCase(Cases& r) {
    Case c{};
    const int k = 1 + r.below(r.below(8) == 0 ? 40 : 12);
    c.times = 2LL * k * k;
    // The floor: a colour level, an interpolated one, or now and then 0 or below.
    switch (r.below(6)) {
        case 0:
            c.floor = 0;
            break;
        case 1:
            c.floor = r.unit() * 255;
            break;
        case 2:
            c.floor = -r.unit() * 4;
            break;
        default:
            c.floor = r.below(256);
            break;
    }
    // The amount as the track bars give it, or any; the weight 1 or of alternate colouring.
    const double amount = r.below(3) == 0
                              ? r.unit() * 12
                              : static_cast<double>(static_cast<long double>(1 + r.below(1000)) / 100);
    double weight = 1;
    switch (r.below(5)) {
        case 0:
            weight = static_cast<double>(1 - std::cos(static_cast<long double>(r.unit() * 40)));
            break;
        case 1:
            weight = r.unit() * 2;
            break;
        case 2:
            weight = std::ldexp(r.unit(), -r.below(70));
            break;
        default:
            break;
    }
    c.ac = static_cast<long double>(amount) * weight;
    // Now and then a step built to round on an exact half: in double (r = u / 2) or in
    // long double (r an odd number of half long double units).
    const int e = r.below(12) - 3;  // binades from 1/8 up to 256
    const long double u = std::ldexp(1.0L, e - 53);
    if (r.below(4) == 0) {
        const long double m = static_cast<long double>(r.next() >> (r.below(40) + 12));
        const long double g = u / 2048;
        c.ac =
            r.below(2) == 0 ? m * u + u / 2 : m * u + static_cast<long double>(2 * r.below(2048) + 1) * g / 2;
        if (!(c.ac > 0)) c.ac = u / 2;
    }
    // The value: white, a level above the floor, or a few units either side of a power of two.
    switch (r.below(4)) {
        case 0:
            c.v = 255;
            break;
        case 1:
            c.v = c.floor + r.unit() * (255 - c.floor);
            break;
        default: {
            const double edge = std::ldexp(1.0, e + r.below(3));
            c.v = edge + static_cast<double>(r.below(64) - 8) * std::ldexp(1.0, e - 53 + r.below(2));
        }
    }
    if (r.below(16) == 0) c.v = static_cast<double>(c.ac + c.floor) + static_cast<double>(r.below(3) - 1) * u;
    return c;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr long long kCases = 1'000'000;  // the sanitized build walks every pass far slower
#else
constexpr long long kCases = 10'000'000;
#endif

TEST(DepositEquivalence, JumpEqualsThePlainLoopBitForBit) {
    Cases r;
    long long mismatches = 0;
    for (long long n = 0; n < kCases; ++n) {
        const Case c = makeCase(r);
        const long double threshold = c.ac + c.floor;
        const double want = plainLoop(c.v, c.ac, threshold, c.floor, c.times);
        const double got = lowerValue(c.v, c.ac, threshold, c.floor, c.times);
        if (std::memcmp(&want, &got, sizeof want) != 0 && ++mismatches <= 5)
            ADD_FAILURE() << "case " << n << ": v " << c.v << " ac " << static_cast<double>(c.ac) << " floor "
                          << c.floor << " times " << c.times << ": plain " << want << ", jump " << got;
    }
    EXPECT_EQ(mismatches, 0);
}

// The cases a generator might miss: not a number, infinities, a zero or negative step.
TEST(DepositEquivalence, OddOperandsWalkThePlainWay) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double v;
        long double ac;
        double floor;
    };
    const Row rows[] = {{255, 0, 10},         {255, -1, 10},
                        {inf, 1, 0},          {nan, 1, 0},
                        {255, 1, nan},        {255, nan, 0},
                        {-3, 0.5L, -100},     {255, 1e-300L, 0},
                        {1e-310, 1e-320L, 0}, {255, 5, 254.99999999999997}};
    for (const Row& row : rows) {
        const long double threshold = row.ac + row.floor;
        const double want = plainLoop(row.v, row.ac, threshold, row.floor, 242);
        const double got = lowerValue(row.v, row.ac, threshold, row.floor, 242);
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << row.v << " " << static_cast<double>(row.ac);
    }
}

}  // namespace
}  // namespace quill

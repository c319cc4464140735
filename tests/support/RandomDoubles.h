#pragma once
// Doubles of every kind for the comparison tests, from a fixed seed: any bit pattern
// (subnormals, infinities, NaN, negative zero), values spread over the decades, whole
// numbers, values needing 17 digits, and values at or beside a tie of the 15-digit rounding.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

namespace quill::test {

class RandomDoubles {
public:
    explicit RandomDoubles(std::uint64_t seed) : rng_(seed) {}

    double next() {
        const double sign = (rng_() & 1) ? -1.0 : 1.0;
        switch (rng_() % 9) {
            case 0:
                return std::bit_cast<double>(rng_());
            case 1: {  // anywhere from 1E-30 to 1E30
                std::uniform_real_distribution<double> decades(-30, 30);
                return sign * std::pow(10.0, decades(rng_));
            }
            case 2: {  // the range drawings use
                std::uniform_real_distribution<double> plane(-2000, 2000);
                return plane(rng_);
            }
            case 3:  // whole numbers, small and up to 2^53
                return sign * static_cast<double>(rng_() >> (11 + rng_() % 53));
            case 4: {  // 17 significant digits
                char text[64];
                std::snprintf(text, sizeof text, "%llu.%016llue%d",
                              static_cast<unsigned long long>(1 + rng_() % 9),
                              static_cast<unsigned long long>(rng_() % 10'000'000'000'000'000ull),
                              static_cast<int>(rng_() % 80) - 40);
                return sign * std::strtod(text, nullptr);
            }
            case 5: {  // at, or a few steps beside, a 15-digit tie "d.dddddddddddddd5"
                char text[64];
                std::snprintf(text, sizeof text, "%llu.%014llu5e%d",
                              static_cast<unsigned long long>(1 + rng_() % 9),
                              static_cast<unsigned long long>(rng_() % 100'000'000'000'000ull),
                              static_cast<int>(rng_() % 60) - 30);
                double v = std::strtod(text, nullptr);
                for (int steps = static_cast<int>(rng_() % 5) - 2; steps != 0; steps += steps < 0 ? 1 : -1)
                    v = std::nextafter(v, steps < 0 ? 0.0 : std::numeric_limits<double>::infinity());
                return sign * v;
            }
            case 6: {  // exact ties: n5 and n.5 for 15-digit n, held exactly by a double
                const auto n = 100'000'000'000'000ull + rng_() % 800'000'000'000'000ull;
                return sign * ((rng_() & 1) ? static_cast<double>(n * 10 + 5) : static_cast<double>(n) + 0.5);
            }
            case 7: {  // powers of two and their neighbours: long exact expansions
                double v = std::ldexp(1.0, static_cast<int>(rng_() % 2100) - 1074);
                if (rng_() & 1) v = std::nextafter(v, (rng_() & 1) ? 0.0 : 1e308);
                return sign * v;
            }
            default: {  // the edges
                constexpr double kEdges[] = {0.0,
                                             1.0,
                                             0.1,
                                             1e-4,
                                             9.99999999999999e-5,
                                             1e15,
                                             999999999999999.9,
                                             1e-13,
                                             1e-14,
                                             std::numeric_limits<double>::min(),
                                             std::numeric_limits<double>::denorm_min(),
                                             std::numeric_limits<double>::max(),
                                             std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN()};
                const double v = kEdges[rng_() % std::size(kEdges)];
                return sign * ((rng_() & 1) ? v : std::nextafter(v, 0.0));
            }
        }
    }

    std::mt19937_64& engine() { return rng_; }

private:
    std::mt19937_64 rng_;
};

}  // namespace quill::test

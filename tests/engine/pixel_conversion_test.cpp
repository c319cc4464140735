/*
 * Checks the rule that turns a stored double level into a pixel byte, and that the bulk and
 * single-pixel conversions follow it exactly. levelByte rounds to nearest with ties to even, then
 * keeps the low eight bits. convertPixels and convertPixel must reproduce levelByte on every
 * channel, for ordinary levels, ties, out-of-range values, NaN and infinities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/PixelConversion.h"

namespace quill {
namespace {

// Ties go to the even neighbour (1.5 and 2.5 both give 2), then wrap modulo 256. So 300 gives 44,
// -3 gives 253, -0.6 rounds to -1 and gives 255, and 2^32 + 255 keeps its 255. In these rows 1e10,
// 1e19, NaN and infinity give 0.
TEST(LevelByte, NearestHalvesToEvenLowEightBits) {
    struct Row {
        double level;
        int byte;
    } rows[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {0.4999, 0},
        {254.5, 254},
        {255.5, 0},
        {255, 255},
        {-0.5, 0},
        {-0.6, 255},
        {-1.5, 254},
        {300, 44},
        {-3, 253},
        {1e10, 0},
        {4294967551.0, 255},
        {1e19, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const Row& r : rows) EXPECT_EQ(levelByte(r.level), r.byte) << r.level;
}

// The fast conversion must give exactly the plain one's bytes, whatever the level.
TEST(ConvertPixels, MatchesThePlainConversion) {
    // The hand-picked levels sit on ties, on the 32-bit integer edges, at a denormal and at
    // extremes.
    std::vector<double> levels = {0.5,
                                  1.5,
                                  2.5,
                                  254.5,
                                  255.5,
                                  -0.5,
                                  -1.5,
                                  -0.0,
                                  1e-320,
                                  256,
                                  300.7,
                                  -3,
                                  1e9 + 0.5,
                                  2147483647.0,
                                  2147483647.5,
                                  -2147483648.0,
                                  -2147483648.5,
                                  4294967551.0,
                                  1e18,
                                  1e300,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> around(-10, 300);
    std::uniform_int_distribution<int> halves(-40, 600);
    // Alternating uniform reals with exact halves makes many levels fall on ties.
    for (int i = 0; i < 20000; ++i) levels.push_back(i % 2 ? around(random) : halves(random) / 2.0);
    // Three planes holding the levels in different orders; a count that is no multiple of 4.
    const int count = static_cast<int>(levels.size()) - 1;
    // Red, reversed green and shifted blue put different levels in each channel of a pixel, so a
    // swapped channel would show.
    std::vector<double> red(levels.begin(), levels.end() - 1), green(levels.rbegin(), levels.rend() - 1),
        blue(levels.begin() + 1, levels.end());
    // The output holds 3 bytes per pixel in blue, green, red order, as the checks below read it.
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(count) * 3);
    convertPixels(red.data(), green.data(), blue.data(), bgr.data(), count);
    int wrong = 0;
    for (int x = 0; x < count; ++x) {
        wrong += bgr[3 * x] != levelByte(blue[x]);
        wrong += bgr[3 * x + 1] != levelByte(green[x]);
        wrong += bgr[3 * x + 2] != levelByte(red[x]);
    }
    EXPECT_EQ(wrong, 0);
    // One pixel at a time (the changed pixels a canvas shows), the same bytes.
    int wrongOne = 0;
    for (int x = 0; x < count; ++x) {
        std::uint8_t one[3];
        convertPixel(red.data() + x, green.data() + x, blue.data() + x, one);
        wrongOne += one[0] != bgr[3 * x] || one[1] != bgr[3 * x + 1] || one[2] != bgr[3 * x + 2];
    }
    EXPECT_EQ(wrongOne, 0);
}

}  // namespace
}  // namespace quill

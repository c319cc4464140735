// The PNG encoder's quick filter choice against libpng choosing every row itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "output/PngFile.h"

namespace quill {
namespace {

// Rows of the kinds the quick choice tells apart: a repeat of the row above (white, black,
// marked), a row of zeros, a row of one other level, sparse marks on white, noise.
Bitmap mixedPicture(std::mt19937& rng, int w, int h) {
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w) * h * 3, 255);
    const std::size_t bytes = static_cast<std::size_t>(w) * 3;
    for (int r = 0; r < h; ++r) {
        std::uint8_t* row = b.row(r);
        switch (rng() % 7) {
            case 0:
            case 1:
                if (r > 0) std::memcpy(row, b.row(r - 1), bytes);
                break;
            case 2:
                std::memset(row, 0, bytes);
                break;
            case 3:
                std::memset(row, static_cast<int>(rng() % 256), bytes);
                break;
            case 4:
                for (int k = 0; k < 3; ++k) row[rng() % bytes] = static_cast<std::uint8_t>(rng());
                break;
            case 5:
                for (std::size_t i = 0; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(rng());
                break;
            default:
                break;  // white
        }
    }
    return b;
}

TEST(PngEncoding, QuickFilterChoiceGivesThePlainEncodersBytes) {
    std::mt19937 rng(20261215);
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 40}, {40, 1}, {2, 2}, {37, 23}, {120, 90}, {400, 300}};
    int pictures = 0;
    for (const auto& [w, h] : sizes)
        for (int i = 0; i < 12; ++i) {
            const Bitmap b = mixedPicture(rng, w, h);
            const std::string recipe = i % 3 == 0 ? std::string() : "recipe " + std::to_string(i);
            EXPECT_EQ(encodePng(b, recipe), encodePngPlain(b, recipe)) << w << " x " << h << " #" << i;
            ++pictures;
        }
    // Pictures of one level, black first: every row after the first repeats the one above.
    for (const int level : {0, 1, 128, 255}) {
        Bitmap b;
        b.width = 300;
        b.height = 200;
        b.pixels.assign(300 * 200 * 3, static_cast<std::uint8_t>(level));
        EXPECT_EQ(encodePng(b), encodePngPlain(b)) << level;
    }
    EXPECT_EQ(pictures, 84);
}

// A picture as the renderer leaves it: white, a thin figure, most rows repeats.
TEST(PngEncoding, DrawnPictureKeepsItsBytes) {
    Bitmap b;
    b.width = 900;
    b.height = 700;
    b.pixels.assign(900 * 700 * 3, 255);
    for (int t = 0; t < 4000; ++t) {
        const int x = 450 + static_cast<int>(300 * std::cos(t * 0.0016) * std::sin(t * 0.0047));
        const int y = 350 + static_cast<int>(300 * std::sin(t * 0.0016));
        std::uint8_t* p = b.row(y) + 3 * x;
        p[0] = static_cast<std::uint8_t>(t % 200);
        p[1] = 40;
        p[2] = static_cast<std::uint8_t>(255 - t % 90);
    }
    EXPECT_EQ(encodePng(b, "a recipe"), encodePngPlain(b, "a recipe"));
}

}  // namespace
}  // namespace quill

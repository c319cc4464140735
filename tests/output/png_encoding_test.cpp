// The PNG encoder's quick filter choice against libpng choosing every row itself.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/WorkerTeam.h"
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
        switch (rng() % 8) {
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
            case 6: {
                // Smooth shading with a little grain, where Sub, Average or Paeth wins.
                const unsigned slope = rng() % 5, lift = rng() % 3, grain = rng() % 4;
                for (std::size_t i = 0; i < bytes; ++i)
                    row[i] = static_cast<std::uint8_t>(i / 3 * slope + static_cast<unsigned>(r) * lift +
                                                       (grain ? rng() % grain : 0) + 40 * (i % 3));
                break;
            }
            default:
                break;  // white
        }
    }
    return b;
}

// The filter type of every row of an encoded picture, read back from its pixel data.
std::vector<int> rowFilters(const std::string& png, int width, int height) {
    std::string data;
    for (std::size_t pos = 8; pos + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + pos);
        const std::size_t length = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) |
                                   (std::size_t{p[2]} << 8) | std::size_t{p[3]};
        if (std::memcmp(p + 4, "IDAT", 4) == 0) data.append(png, pos + 8, length);
        pos += 12 + length;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 3 + 1;
    std::vector<unsigned char> raw(stride * static_cast<std::size_t>(height));
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                   static_cast<uLong>(data.size())) != Z_OK ||
        size != raw.size())
        return {};
    std::vector<int> filters;
    for (int r = 0; r < height; ++r) filters.push_back(raw[static_cast<std::size_t>(r) * stride]);
    return filters;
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

// The filters worked out on several threads, ahead of the writing: the plain encoder's bytes
// on pictures whose rows take every one of the five filters.
TEST(PngEncoding, FiltersChosenOnThreadsGiveThePlainEncodersBytes) {
    std::mt19937 rng(4177);
    const std::pair<int, int> sizes[] = {{1, 70}, {70, 1}, {2, 3}, {33, 65}, {200, 150}, {601, 97}};
    int used[5] = {};
    for (const auto& [w, h] : sizes)
        for (int i = 0; i < 6; ++i) {
            const Bitmap b = mixedPicture(rng, w, h);
            const std::string recipe = i % 2 == 0 ? std::string() : "recipe";
            const std::string plain = encodePngPlain(b, recipe);
            for (const int threads : {1, 2, 3})
                ASSERT_EQ(encodePng(b, recipe, threads), plain)
                    << w << " x " << h << " #" << i << ", " << threads;
            for (const int filter : rowFilters(plain, w, h))
                if (filter >= 0 && filter < 5) ++used[filter];
        }
    for (int filter = 0; filter < 5; ++filter) EXPECT_GT(used[filter], 0) << "filter type " << filter;
}

// writePng's own choice of threads: a large picture takes as many as the last run, and its
// file keeps the plain encoder's bytes whatever that was.
TEST(PngEncoding, ALargePictureTakesTheLastRunsThreadsAndKeepsItsBytes) {
    std::mt19937 rng(90210);
    const Bitmap b = mixedPicture(rng, 1300, 1100);  // 4.3 MB
    const std::string plain = encodePngPlain(b, "recipe");
    for (const int threads : {3, 1}) {
        WorkerTeam::noteRunThreads(threads);
        EXPECT_EQ(encodePng(b, "recipe"), plain) << threads;
    }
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

/*
 * Checks the zoom steps, fitting a picture to a view, the small view's cell lookup and the
 * AveragedLevel downsampler. Each AveragedLevel result is compared cell by cell with plainMean,
 * which adds up each k x k block directly. The level tests call methods in a fixed order: a first
 * full update, then noteChanges with the bitmap's size, then update over all rows or over a range
 * of rows. They also check that update returns true when it worked out some cells and false when
 * it had nothing to do.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/ZoomLevels.h"

namespace quill {
namespace {

// Builds a seeded random RGB bitmap with three bytes per pixel, so a failing case repeats exactly.
Bitmap randomBitmap(int w, int h, unsigned seed) {
    Bitmap b;
    b.width = w;
    b.height = h;
    // The width is cast to size_t before multiplying, so the product is formed in size_t rather
    // than int.
    b.pixels.resize(static_cast<std::size_t>(w) * h * 3);
    std::mt19937 gen(seed);
    // The cast keeps only the low byte of each 32-bit draw.
    for (auto& byte : b.pixels) byte = static_cast<std::uint8_t>(gen());
    return b;
}

// The mean of the k x k block (cut at the edges), written out plainly.
std::uint32_t plainMean(const Bitmap& b, int k, int cx, int cy) {
    // Unsigned sums hold the largest block tested: k = 33 gives 1089 pixels * 255 = 277695 per
    // channel.
    unsigned s[3] = {0, 0, 0};
    unsigned n = 0;
    // std::min clips edge blocks, so n counts only pixels inside the bitmap: for width 23 and k =
    // 4 the last column of cells covers x 20..22, which is 3 pixels per row.
    for (int y = cy * k; y < std::min(b.height, cy * k + k); ++y)
        for (int x = cx * k; x < std::min(b.width, cx * k + k); ++x, ++n)
            for (int c = 0; c < 3; ++c) s[c] += b.row(y)[x * 3 + c];
    // Adding n / 2 before dividing rounds half up: a sum of 5 over 2 pixels gives 3. The result
    // packs 0xff in the top byte, channel 2 in bits 16-23 and channel 0 in the lowest byte.
    return 0xff000000u | ((s[2] + n / 2) / n) << 16 | ((s[1] + n / 2) / n) << 8 | ((s[0] + n / 2) / n);
}

// Level sides must be ceil(side / k), so width 23 with k = 4 gives 6 cells. Cells are stored row
// by row with a stride of level.width().
void expectPlain(const AveragedLevel& level, const Bitmap& b) {
    const int k = level.k();
    ASSERT_EQ(level.width(), (b.width + k - 1) / k);
    ASSERT_EQ(level.height(), (b.height + k - 1) / k);
    for (int y = 0; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x)
            ASSERT_EQ(level.pixels()[static_cast<std::size_t>(y) * level.width() + x], plainMean(b, k, x, y))
                << "k " << k << " cell " << x << "," << y;
}

// Steps rise in scale, zoomIn and zoomOut move exactly one step, both stop at the ends, and each
// step has 1 as either in or out.
TEST(ZoomSteps, InAndOutWalkTheWholeRatios) {
    const std::vector<Zoom>& steps = zoomSteps();
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LT(steps[i - 1].scale(), steps[i].scale());
        EXPECT_EQ(zoomIn(steps[i - 1]), steps[i]);
        EXPECT_EQ(zoomOut(steps[i]), steps[i - 1]);
        EXPECT_TRUE(steps[i].in == 1 || steps[i].out == 1);
    }
    EXPECT_EQ(zoomIn(steps.back()), steps.back());
    EXPECT_EQ(zoomOut(steps.front()), steps.front());
    // A fitted ratio between steps goes to the neighbouring steps.
    EXPECT_EQ(zoomIn(Zoom{1, 11}), (Zoom{1, 10}));
    EXPECT_EQ(zoomOut(Zoom{1, 11}), (Zoom{1, 12}));
    // A ratio that lies between enlargement steps also goes to the neighbouring steps.
    EXPECT_EQ(zoomIn(Zoom{5, 1}), (Zoom{6, 1}));
    EXPECT_EQ(zoomOut(Zoom{5, 1}), (Zoom{4, 1}));
}

TEST(ZoomSteps, CodesRoundTrip) {
    // Each step survives code() and fromCode(). Codes 0 and -1 fall back to {1, 1}, and a code as
    // large as 500 gives {32, 1}.
    for (const Zoom z : zoomSteps()) EXPECT_EQ(Zoom::fromCode(z.code()), z);
    EXPECT_EQ(Zoom::fromCode(0), (Zoom{1, 1}));
    EXPECT_EQ(Zoom::fromCode(-1), (Zoom{1, 1}));
    EXPECT_EQ(Zoom::fromCode(500), (Zoom{32, 1}));
}

TEST(FitZoom, LargestWholeRatioThatFits) {
    struct Row {
        int w, h, vw, vh;
        Zoom expected;
    } rows[] = {
        {3000, 3000, 1920, 1080, {1, 3}},  // 1000 fits 1080; 1500 would not
        {3000, 3100, 1920, 1080, {1, 3}},  // 1034 rows
        {3100, 3100, 1920, 1080, {1, 3}},  // ceil(3100 / 3) = 1034
        {3300, 3300, 1920, 1080, {1, 4}},  // 1100 is too tall
        {1200, 600, 1920, 1080, {1, 1}},  {600, 600, 1920, 1080, {1, 1}},   {300, 300, 1920, 1080, {3, 1}},
        {1920, 1080, 1920, 1080, {1, 1}}, {1921, 1080, 1920, 1080, {1, 2}}, {10, 10, 1920, 1080, {32, 1}},
    };
    // Besides the expected step, the zoomed width and height must never exceed the view.
    for (const Row& r : rows) {
        const Zoom z = fitZoom(r.w, r.h, r.vw, r.vh);
        EXPECT_EQ(z, r.expected) << r.w << "x" << r.h << " in " << r.vw << "x" << r.vh;
        EXPECT_LE(zoomedLength(r.w, z), r.vw);
        EXPECT_LE(zoomedLength(r.h, z), r.vh);
    }
}

// Cell i covers pixels from i * side / 600 up to (i + 1) * side / 600, clipped to len and at least
// one pixel wide. With side 3000, cell 7 covers pixels 35..39.
TEST(SmallViewCell, TheCellWhoseAverageTakesInThePixel) {
    // The cell must cover pixel floor(p) the way the small view's coverage does, and lie
    // nearest p's place where several do.
    for (const int side : {300, 600, 1000, 1200, 1234, 3000, 3100}) {
        // The second length, side / 2 + 1, is a picture shorter than the side it is scaled by.
        for (const int len : {side, side / 2 + 1}) {
            // The stride keeps each length to about 97 sampled pixels.
            for (int b = 0; b < len; b += std::max(1, len / 97)) {
                for (const double frac : {0.0, 0.25, 0.5, 0.99}) {
                    const double p = b + frac;
                    const int i = smallViewCell(p, len, side, 600);
                    const long long start = static_cast<long long>(i) * side / 600;
                    const long long end = std::max(
                        std::min<long long>(len, static_cast<long long>(i + 1) * side / 600), start + 1);
                    ASSERT_LE(start, b) << side << " " << len << " " << p;
                    ASSERT_GT(end, b) << side << " " << len << " " << p;
                    // When the side is at most 600, each pixel spans one or more cells, so the
                    // cell is floor(p * 600 / side). For side 300 and p = 10.5 that is 21.
                    if (side <= 600) {
                        ASSERT_EQ(i, static_cast<int>(p * 600 / side)) << side << " " << p;
                    }
                }
            }
        }
    }
    // Beyond the picture the view's scale goes on.
    EXPECT_EQ(smallViewCell(-1.0, 1200, 1200, 600), -1);
    // 1300 * 600 / 1200 = 650, though the picture ends at 1200.
    EXPECT_EQ(smallViewCell(1300.0, 1200, 1200, 600), 650);
}

TEST(AveragedLevel, EveryCellIsTheExactMeanOfItsBlock) {
    // The whole ratios with their own sums (2, 3, 4), the others up to 32, and beyond it.
    for (const int k : {1, 2, 3, 4, 5, 7, 16, 32, 33}) {
        // The sizes include a one-pixel width and sides that are not multiples of k, so edge
        // blocks are clipped.
        for (const auto& [w, h] :
             {std::pair{23, 17}, std::pair{30, 30}, std::pair{1, 9}, std::pair{70, 67}}) {
            const Bitmap b = randomBitmap(w, h, static_cast<unsigned>(k * 100 + w));
            AveragedLevel level(k);
            // A new level has everything to work out, so its first update reports work.
            EXPECT_TRUE(level.update(b));
            expectPlain(level, b);
        }
    }
}

TEST(AveragedLevel, FollowsChangedRowsAndPixelsOnly) {
    for (const int k : {1, 3, 4}) {
        Bitmap b = randomBitmap(41, 29, 7);
        AveragedLevel level(k);
        level.update(b);
        // BitmapChanges lists changed pixels as flat indices r * width + c and one changed row
        // range, rowLow..rowHigh.
        EXPECT_FALSE(level.update(b));  // nothing noted, nothing worked out
        std::mt19937 gen(static_cast<unsigned>(k));
        for (int round = 0; round < 20; ++round) {
            BitmapChanges changes;
            changes.kept = true;
            for (int i = 0; i < 5; ++i) {
                const int r = static_cast<int>(gen() % 29), c = static_cast<int>(gen() % 41);
                b.row(r)[c * 3 + gen() % 3] = static_cast<std::uint8_t>(gen());
                changes.cells.push_back(static_cast<std::uint32_t>(r * 41 + c));
            }
            const int row = static_cast<int>(gen() % 29);
            for (int c = 0; c < 41 * 3; ++c) b.row(row)[c] = static_cast<std::uint8_t>(gen());
            changes.rowLow = changes.rowHigh = row;
            // noteChanges takes the bitmap's width and height, here 41 x 29, alongside the
            // changes.
            level.noteChanges(changes, 41, 29);
            EXPECT_TRUE(level.update(b));
            expectPlain(level, b);
        }
        // A change not noted stays unseen: only noted cells are worked out again.
        b.row(0)[0] = static_cast<std::uint8_t>(b.row(0)[0] ^ 0xff);
        const std::uint32_t before = level.pixels()[0];
        EXPECT_FALSE(level.update(b));
        EXPECT_EQ(level.pixels()[0], before);
    }
}

TEST(AveragedLevel, WorksOutTheRowsAskedForAndKeepsTheRestMarked) {
    for (const int k : {2, 3, 5}) {
        Bitmap b = randomBitmap(37, 53, 11);
        AveragedLevel level(k);
        // The level row count is ceil(53 / k): for k = 5 that is 11.
        const int rows = (53 + k - 1) / k;
        // The rows on screen first; the others wait, then come right when asked for.
        EXPECT_TRUE(level.update(b, 4, 7));
        for (int y = 4; y <= 7; ++y)
            for (int x = 0; x < level.width(); ++x)
                ASSERT_EQ(level.pixels()[static_cast<std::size_t>(y) * level.width() + x],
                          plainMean(b, k, x, y));
        // Rows 5..6 were done by the previous call, so there is nothing to do.
        EXPECT_FALSE(level.update(b, 5, 6));
        // A range reaching past both ends is accepted and finishes every row still marked.
        EXPECT_TRUE(level.update(b, -3, rows + 3));
        expectPlain(level, b);
        // Changes off screen are kept until their rows are asked for: rows and single cells.
        std::mt19937 gen(static_cast<unsigned>(k));
        for (int round = 0; round < 12; ++round) {
            BitmapChanges changes;
            changes.kept = true;
            for (int i = 0; i < 4; ++i) {
                const int r = static_cast<int>(gen() % 53), c = static_cast<int>(gen() % 37);
                b.row(r)[c * 3 + gen() % 3] = static_cast<std::uint8_t>(gen());
                changes.cells.push_back(static_cast<std::uint32_t>(r * 37 + c));
            }
            const int row = static_cast<int>(gen() % 53);
            for (int c = 0; c < 37 * 3; ++c) b.row(row)[c] = static_cast<std::uint8_t>(gen());
            changes.rowLow = changes.rowHigh = row;
            level.noteChanges(changes, 37, 53);
            // low can be near the last row, so low + 2 may pass the end.
            const int low = static_cast<int>(gen() % static_cast<unsigned>(rows));
            level.update(b, low, low + 2);
        }
        // A full update must catch every change not yet covered by the ranged updates.
        level.update(b);
        expectPlain(level, b);
    }
}

TEST(AveragedLevel, ANewSizeRebuildsEverything) {
    AveragedLevel level(2);
    level.update(randomBitmap(10, 10, 1));
    const Bitmap bigger = randomBitmap(15, 9, 2);
    // Empty changes with a new size, 15 x 9, make the next update rebuild at 8 x 5 cells.
    level.noteChanges(BitmapChanges{}, 15, 9);
    level.update(bigger);
    expectPlain(level, bigger);
}

}  // namespace
}  // namespace quill

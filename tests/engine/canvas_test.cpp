/*
 * Tests how Canvas maps plane coordinates to pixels and view pixels to bitmap pixels, how its
 * PixelAccumulator store (three planes of double levels, with pending fills and marks of changed
 * cells) is resized and filled, and how marked cells are turned into the shown bitmap. Most tests
 * set the dimensions first, then write and mark store cells, then call drawArrayOnImage, which
 * returns the first and last bitmap rows it rewrote. The bytes are checked against fullConversion,
 * which rebuilds the whole bitmap from the store. The threaded tests run one drawing with no
 * WorkerTeam and again with teams, and require identical results.
 */
#include "engine/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "base/Errors.h"
#include "base/WorkerTeam.h"
#include "engine/PixelConversion.h"

namespace quill {
namespace {

// Each index gives a fixed side; index -1 gives 300, and the 1920 by 2000 row shows that an item's
// width and height can differ.
TEST(CanvasSize, ItemIndexGivesPictureSide) {
    struct Row {
        const char* name;
        int index, width, height;
    } rows[] = {
        {"no selection", -1, 300, 300},    {"first item", 0, 400, 400},
        {"default", 2, 600, 600},          {"2000 is 1920", 16, 1920, 2000},
        {"largest width", 26, 3000, 3000}, {"empty height item", 27, 3100, 3100},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Canvas::widthForIndex(r.index), r.width) << r.name;
        EXPECT_EQ(Canvas::heightForIndex(r.index), r.height) << r.name;
    }
}

// v is a plane coordinate along axis, pixel is the index expected for it, and onCanvas says
// whether that index lies inside the picture.
struct MappingCase {
    const char* name;
    int width, height;
    const char* axis;
    double v;
    int pixel;
    bool onCanvas;
};

class PixelMapping : public ::testing::TestWithParam<MappingCase> {};

// Every case here must map without a report, including 1e10, whose pixel index exceeds 32 bits but
// is returned as -1 silently.
TEST_P(PixelMapping, PlaneToPixel) {
    const MappingCase& c = GetParam();
    Canvas canvas;
    canvas.setDimensions(c.width, c.height);
    int reports = 0;
    canvas.onMappingError = [&](const std::exception&) { ++reports; };
    // On 600 by 600 at the default scale the plane spans -2 to 2, 150 pixels a unit: x = 0 gives
    // 300, and x = 2 gives 600, one past the last column.
    const int px = canvas.getPixelFromReal(c.axis, c.v);
    EXPECT_EQ(px, c.pixel);
    const bool isX = std::string(c.axis) == "x";
    // The other coordinate is held at 0 so that only the mapped axis decides whether the pixel is
    // on the canvas.
    EXPECT_EQ(isX ? canvas.pixelOnCanvas(px, 0) : canvas.pixelOnCanvas(0, px), c.onCanvas);
    EXPECT_EQ(reports, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelMapping,
    ::testing::Values(MappingCase{"centre x", 600, 600, "x", 0, 300, true},
                      MappingCase{"centre y", 600, 600, "y", 0, 300, true},
                      MappingCase{"right edge is outside", 600, 600, "x", 2, 600, false},
                      MappingCase{"left edge", 600, 600, "x", -2, 0, true},
                      MappingCase{"less than a pixel left truncates to 0", 600, 600, "x", -2.004, 0, true},
                      MappingCase{"a whole pixel left", 600, 600, "x", -2.01, -1, false},
                      MappingCase{"bottom", 600, 600, "y", -2, 0, true},
                      MappingCase{"wide picture left", 1200, 600, "x", -4, 0, true},
                      MappingCase{"wide picture centre", 1200, 600, "x", 0, 600, true},
                      MappingCase{"wide picture, 150 pixels a unit", 1200, 600, "x", 1, 750, true},
                      MappingCase{"wide picture right is outside", 1200, 600, "x", 4, 1200, false},
                      MappingCase{"wide picture top is outside", 1200, 600, "y", 2, 600, false},
                      MappingCase{"beyond 32 bits is outside, unreported", 600, 600, "x", 1e10, -1, false}),
    [](const auto& info) {
        // Parameter names become test names, which allow only letters, digits and underscores.
        std::string s = info.param.name;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

// Each value times 150 pixels a unit is NaN, infinite or beyond the 64-bit range (1e17 gives
// 1.5e19), so each call returns -1 and reports one EInvalidOp.
TEST(PixelMapping, UnconvertibleQuotientIsReportedAndOutside) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -1e300, 1e17};
    for (double v : values) {
        Canvas canvas;
        canvas.setDimensions(600, 600);
        std::vector<std::string> kinds;
        canvas.onMappingError = [&](const std::exception& e) {
            kinds.push_back(dynamic_cast<const QuillError&>(e).kind());
        };
        EXPECT_EQ(canvas.getPixelFromReal("x", v), -1) << v;
        EXPECT_EQ(canvas.getPixelFromReal("y", v), -1) << v;
        EXPECT_EQ(kinds, (std::vector<std::string>{"EInvalidOp", "EInvalidOp"})) << v;
    }
}

// The mapping's integer part, taken through a double, against the long double's own
// conversion: near every integer from both sides, at zero, and far out.
TEST(PixelMapping, IntegerPartIsTheLongDoublesOwn) {
    // A fixed 64-bit linear congruential generator, so the cases repeat on every run; shifting by
    // 11 keeps the upper 53 bits.
    std::uint64_t state = 99;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 11;
    };
    long long wrong = 0;
    for (int k = 0; k < 2'000'000; ++k) {
        // base is an integer in [-10000, 10000], scaled in two cases of three by a power of two up
        // to 2^39. The nudge of -4 to 4 times 2^0 to 2^-69 puts q on both sides of integers, down
        // to below long double precision.
        const long double base = static_cast<long double>(static_cast<std::int64_t>(next() % 20001) - 10000) *
                                 (k % 3 == 0 ? 1 : std::ldexp(1.0L, static_cast<int>(next() % 40)));
        const long double nudge = static_cast<long double>(static_cast<std::int64_t>(next() % 9) - 4) *
                                  std::ldexp(1.0L, -static_cast<int>(next() % 70));
        const long double q = base + nudge;
        // Values at or beyond 2^63 in size are skipped because the cast to int64 is not defined
        // for them.
        if (!(q < 0x1p63L && q > -0x1p63L)) continue;
        wrong += ::quill::PixelMapping::whole64(q) != static_cast<std::int64_t>(q);
    }
    EXPECT_EQ(wrong, 0);
    // The fixed values cover signed zero, fractions that truncate to 0, and values around 2^52,
    // where double spacing is 1, and 2^62 + 3, which a double cannot hold.
    for (const long double q : {0.0L, -0.0L, -0.6L, 0.9999999999999999999L, -0.9999999999999999999L, 0x1p52L,
                                0x1p52L - 0.5L, -0x1p52L + 0.5L, 0x1p62L + 3})
        EXPECT_EQ(::quill::PixelMapping::whole64(q), static_cast<std::int64_t>(q)) << static_cast<double>(q);
}

// At scale 1 the 600 pixels span -1 to 1: x = 0.5 gives 300 + 0.5 * 300 = 450, and y = -1 gives
// row 0, the bottom.
TEST(PixelMapping, ScaleChangesPixelsPerUnit) {
    Canvas canvas;
    canvas.setDimensions(600, 600);
    canvas.currentScale = 1.0;  // 300 pixels a unit
    EXPECT_EQ(canvas.getPixelFromReal("x", 0.5), 450);
    EXPECT_EQ(canvas.getPixelFromReal("y", -1), 0);
}

// The start position is in hundredths, so 200 gives a view from -2 to 2 over 600 pixels: pixel 0
// is -2 and pixel 300 is 0. y runs downward, so row 0 is +2. With 100, pixel 150 is -1 + 150 / 300
// = -0.5.
TEST(ViewMapping, ViewPixelToPlane) {
    EXPECT_EQ(ConvertXtoXCoord(0, 200), -2.0);
    EXPECT_EQ(ConvertXtoXCoord(300, 200), 0.0);
    EXPECT_EQ(ConvertYtoYCoord(0, 200), 2.0);
    EXPECT_DOUBLE_EQ(ConvertYtoYCoord(600, 200), -2.0);
    EXPECT_DOUBLE_EQ(ConvertXtoXCoord(150, 100), -0.5);
}

// The view is 600 square, and the bitmap pixel is the view pixel times max(W, H) / 600, truncated.
// For 1200 by 600, (300, 100) becomes (600, 200), while view row 300 becomes bitmap row 600, past
// the last row. For 300 by 300, 599 becomes 299.5 and then 299.
TEST(ViewMapping, ViewPixelToBitmapPixel) {
    struct Row {
        const char* name;
        int w, h, vx, vy;
        bool inside;
        int bx, by;
    } rows[] = {
        {"same size", 600, 600, 123, 456, true, 123, 456},
        {"wide picture is halved", 1200, 600, 300, 100, true, 600, 200},
        {"below a wide picture", 1200, 600, 300, 300, false, 0, 0},
        {"small picture is enlarged", 300, 300, 599, 599, true, 299, 299},
        {"left of the view", 600, 600, -1, 10, false, 0, 0},
        {"right of the view", 600, 600, 600, 10, false, 0, 0},
    };
    for (const Row& r : rows) {
        Canvas canvas;
        canvas.setDimensions(r.w, r.h);
        int bx = 0, by = 0;
        EXPECT_EQ(canvas.viewToBitmap(r.vx, r.vy, bx, by), r.inside) << r.name;
        if (r.inside) {
            EXPECT_EQ(bx, r.bx) << r.name;
            EXPECT_EQ(by, r.by) << r.name;
        }
    }
}

// The overlay's mapping, held to the canvas's own: the centre of each corner pixel of several
// shapes, placed by pixelFromReal at that scale, shows in the view over that very pixel (the
// view shows bitmap pixel b over view pixels [b, b + 1) * 600 / max(W, H), rows from the
// top), and the plane's visible corners are the fitted picture's corners.
TEST(ViewMapping, PlanePointsShowOverThePixelTheCanvasPutsThemIn) {
    struct Shape {
        int w, h;
        double scale;
    } shapes[] = {
        {600, 600, 2.0},  {1200, 600, 2.0}, {600, 1200, 2.0}, {1920, 400, 1.5},
        {400, 3100, 3.7}, {700, 500, 0.4},  {300, 300, 2.0},
    };
    for (const Shape& sh : shapes) {
        const std::string name = std::to_string(sh.w) + "x" + std::to_string(sh.h);
        Canvas canvas;
        canvas.setDimensions(sh.w, sh.h);
        canvas.currentScale = sh.scale;
        const double side = std::max(sh.w, sh.h);
        const int corners[4][2] = {{0, 0}, {sh.w - 1, 0}, {0, sh.h - 1}, {sh.w - 1, sh.h - 1}};
        for (const auto& [column, storeRow] : corners) {
            // A pixel is 2 * scale / h plane units high and wide, so these are the plane
            // coordinates of the centre of the given column and store row, measured from the
            // picture's centre.
            const double x = (column + 0.5 - sh.w / 2.0) * 2 * sh.scale / sh.h;
            const double y = (storeRow + 0.5 - sh.h / 2.0) * 2 * sh.scale / sh.h;
            bool failed = false;
            // The failed flag is only passed in, because the corner centres always lie inside the
            // picture.
            ASSERT_EQ(canvas.pixelFromReal(true, x, failed), column) << name;
            ASSERT_EQ(canvas.pixelFromReal(false, y, failed), storeRow) << name;
            const ViewPoint v = planeToView(x, y, sh.w, sh.h, sh.scale);
            EXPECT_EQ(static_cast<int>(std::floor(v.x * side / 600)), column) << name;
            // View rows count from the top, so store row 0 shows in the view's last row of the
            // picture, h - 1.
            EXPECT_EQ(static_cast<int>(std::floor(v.y * side / 600)), sh.h - 1 - storeRow) << name;
        }
        // reach is the plane's half-width: the half-height (the scale) times the aspect ratio.
        const double reach = sh.scale * sh.w / sh.h;
        const ViewPoint topLeft = planeToView(-reach, sh.scale, sh.w, sh.h, sh.scale);
        const ViewPoint bottomRight = planeToView(reach, -sh.scale, sh.w, sh.h, sh.scale);
        EXPECT_NEAR(topLeft.x, 0, 1e-9) << name;
        EXPECT_NEAR(topLeft.y, 0, 1e-9) << name;
        // For 1200 by 600 the fitted picture ends at view (600, 300), because the longer side
        // fills the 600-pixel view.
        EXPECT_NEAR(bottomRight.x, 600 * sh.w / side, 1e-9) << name;
        EXPECT_NEAR(bottomRight.y, 600 * sh.h / side, 1e-9) << name;
    }
}

// Right clicks map the view as a square from -S0 to S0; the overlay's marks land where the
// click was exactly when the picture is square and drawn at the start scale.
TEST(ViewMapping, PointerAndPictureMappingsAgreeOnlyOnASquareAtTheStartScale) {
    struct Row {
        const char* name;
        int w, h, startPosition;
        double current;
        bool agree;
    } rows[] = {
        {"square at the start scale", 600, 600, 200, 2.0, true},
        {"large square", 3000, 3000, 150, 1.5, true},
        {"wide", 1200, 600, 200, 2.0, false},
        {"tall", 600, 800, 200, 2.0, false},
        {"scale moved on", 600, 600, 200, 3.5, false},
    };
    for (const Row& r : rows) {
        // s0 is the start scale in plane units, for example 200 gives 2.0.
        const double s0 = r.startPosition / 100.0;
        // The agree column is true only when the picture is square and the current scale equals
        // s0.
        EXPECT_EQ(viewMappingsAgree(r.w, r.h, s0, r.current), r.agree) << r.name;
        bool allLand = true;
        for (const auto& [px, py] : {std::pair{0, 0}, std::pair{123, 456}, std::pair{599, 17}}) {
            // planeToView is given s0 rather than the current scale, so whether the marks land
            // depends only on the shape here.
            const ViewPoint v = planeToView(ConvertXtoXCoord(px, r.startPosition),
                                            ConvertYtoYCoord(py, r.startPosition), r.w, r.h, s0);
            allLand = allLand && std::abs(v.x - px) < 1e-9 && std::abs(v.y - py) < 1e-9;
        }
        EXPECT_EQ(allLand, r.w == r.h) << r.name;
    }
}

// Levels fall in [0.25, 255.25] and are never whole, so their conversion to bytes is exercised off
// the integers.
double pattern(int x, int y) {
    return (x * 7 + y * 13) % 256 + 0.25;
}

// Store row 0 is the bottom row, so the cells kept on growing are x < 600 and y < 600 in each of
// the three planes. All new cells must be exactly 0.
TEST(PixelStore, GrowingKeepsTheLowerLeftCornerAndZeroesTheRest) {
    PixelAccumulator store;
    store.resize(600, 600);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) store.at(p, x, y) = pattern(x, y) + p;
    store.resize(800, 800);
    ASSERT_EQ(store.width(), 800);
    int wrong = 0;
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 800; ++x) {
                const double want = (x < 600 && y < 600) ? pattern(x, y) + p : 0.0;
                wrong += store.at(p, x, y) != want;
            }
    EXPECT_EQ(wrong, 0);
}

// 500 by 400 becomes 400 by 500: columns from 400 up are dropped, and rows 400 to 499 are new and
// zero.
TEST(PixelStore, ShrinkingKeepsTheOverlap) {
    PixelAccumulator store;
    store.resize(500, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x) store.at(1, x, y) = pattern(x, y);
    store.resize(400, 500);
    int wrong = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 400; ++x) wrong += store.at(1, x, y) != (y < 400 ? pattern(x, y) : 0.0);
    EXPECT_EQ(wrong, 0);
}

// A fill not yet written when the size changes: every cell, and whether the store counts as
// one level, as if the fill had been written first (growing, shrinking, one side each way,
// a level of 0 and of -0).
TEST(PixelStore, ResizingWithAFillPendingIsResizingAfterWritingIt) {
    const struct {
        int w0, h0, w1, h1;
        double level;
    } rows[] = {{60, 40, 90, 70, 255}, {90, 70, 60, 40, 255}, {60, 40, 40, 60, 12.5},
                {60, 40, 60, 41, 255}, {60, 40, 90, 70, 0},   {60, 40, 90, 70, -0.0}};
    for (const auto& r : rows) {
        // Both stores get the same pending fill. Only written has it applied before the resize, so
        // each cell of the two must then agree.
        PixelAccumulator written, pending;
        for (PixelAccumulator* s : {&written, &pending}) {
            s->resize(r.w0, r.h0);
            s->fill(r.level);
        }
        written.writePendingFill();
        written.resize(r.w1, r.h1);
        pending.resize(r.w1, r.h1);
        const std::string name = std::to_string(r.w0) + "x" + std::to_string(r.h0) + " to " +
                                 std::to_string(r.w1) + "x" + std::to_string(r.h1);
        EXPECT_EQ(pending.uniform(), written.uniform()) << name;
        int wrong = 0;
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < r.h1; ++y)
                for (int x = 0; x < r.w1; ++x)
                    wrong += std::bit_cast<std::uint64_t>(pending.at(p, x, y)) !=
                             std::bit_cast<std::uint64_t>(written.at(p, x, y));
        EXPECT_EQ(wrong, 0) << name;
    }
}

// A white picture is every cell of every plane at 255, however the store got there.
TEST(PixelStore, HoldsOnlyOneLevel) {
    PixelAccumulator store;
    store.resize(40, 30);
    EXPECT_FALSE(store.holdsOnly(255));  // new cells are 0
    EXPECT_TRUE(store.holdsOnly(0));
    store.fill(255);
    EXPECT_TRUE(store.holdsOnly(255));
    for (int p = 0; p < 3; ++p) {
        store.at(p, 39, 29) = 254.5;
        EXPECT_FALSE(store.holdsOnly(255)) << p;
        store.at(p, 39, 29) = 255;
        EXPECT_TRUE(store.holdsOnly(255)) << p;  // written, but white again
    }
    store.resize(41, 30);  // the new column is black
    EXPECT_FALSE(store.holdsOnly(255));
}

TEST(PixelStore, SizeIsKeptWithinBounds) {
    PixelAccumulator store;
    // Sizes below 1 are raised to 1 on each side.
    store.resize(0, -5);
    EXPECT_EQ(store.width(), 1);
    EXPECT_EQ(store.height(), 1);
}

// Planes of 8 MB and more are mapped by the store itself (huge pages); a fill must reach
// every cell, and a written cell must change only itself.
TEST(PixelStore, LargeFillHoldsTheLevelAndWritesStayInTheirCell) {
    PixelAccumulator store;
    store.resize(1100, 1000);  // 8.8 MB a plane
    const std::size_t cells = std::size_t{1100} * 1000;
    // The indices sit on both sides of plane offsets 2^19 and 2^20 doubles, and include the first
    // and last cells.
    const std::size_t written[] = {0, 524287, 524288, 1048576, cells - 1};  // 4 MB apart
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    // Each level is set over cells that earlier rounds wrote, and -0 followed by 0 checks that the
    // bit pattern of the level is what lands.
    for (const double level : {255.0, 17.25, -0.0, 0.0, 255.0}) {
        // A stale value in each plane that the fill has to overwrite.
        for (int p = 0; p < 3; ++p) store.plane(p)[p * 1000 + 7] = 3.5;  // something to cover
        store.fill(level);
        EXPECT_TRUE(store.uniform());
        for (int p = 0; p < 3; ++p)
            for (const std::size_t i : written) store.plane(p)[i] = -1.0 - p;
        int wrong = 0;
        for (int p = 0; p < 3; ++p) {
            const double* cell = store.plane(p);
            for (std::size_t i = 0; i < cells; ++i) {
                const bool mine = std::find(std::begin(written), std::end(written), i) != std::end(written);
                wrong += bits(cell[i]) != bits(mine ? -1.0 - p : level);
            }
        }
        EXPECT_EQ(wrong, 0) << level;
    }
    store.fill(255);
    store.at(2, 5, 5) = 9;
    store.resize(1200, 1000);  // the overlap is kept, the new cells are 0
    EXPECT_EQ(store.at(2, 5, 5), 9);
    EXPECT_EQ(store.at(0, 1099, 999), 255);
    // x = 1100 is the first of the added columns.
    EXPECT_EQ(store.at(1, 1100, 0), 0);
}

// A fill is written when the cells are first reached, or by a team: either way every cell
// holds the level (its bits: -0 too), and a resize in between keeps it in the overlap.
TEST(PixelStore, ATeamWritesAPendingFill) {
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    // A small store and two larger than 8 MB a plane, shared among 1, 2 and 3 threads.
    const std::pair<int, int> sizes[] = {{37, 23}, {1100, 1000}, {2300, 1000}};
    for (const int threads : {1, 2, 3}) {
        WorkerTeam team(threads);
        for (const auto& [w, h] : sizes) {
            PixelAccumulator store;
            store.resize(w, h);
            // The last cells are written before the fill so that a fill that stops short leaves
            // 3.5 behind.
            for (int p = 0; p < 3; ++p) store.plane(p)[static_cast<std::size_t>(w) * h - 1 - p] = 3.5;
            for (const double level : {-0.0, 255.0}) {
                store.fill(level);
                store.writePendingFill(&team);
                std::size_t wrong = 0;
                for (int p = 0; p < 3; ++p) {
                    const double* cell = store.plane(p);
                    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
                        wrong += bits(cell[i]) != bits(level);
                }
                EXPECT_EQ(wrong, 0u) << threads << " threads, " << w << " x " << h << ", level " << level;
            }
        }
    }
    PixelAccumulator store;
    store.resize(40, 30);
    store.fill(7.5);
    // 40 by 30 becomes 50 by 20: the 40 by 20 overlap keeps 7.5 and the ten new columns are 0, so
    // the store no longer holds one level.
    store.resize(50, 20);
    EXPECT_EQ(store.at(0, 39, 19), 7.5);
    EXPECT_EQ(store.at(2, 40, 0), 0);
    EXPECT_FALSE(store.holdsOnly(7.5));
}

// The bitmap a full conversion of the store gives.
std::vector<std::uint8_t> fullConversion(const PixelAccumulator& s) {
    std::vector<std::uint8_t> out;
    for (int row = 0; row < s.height(); ++row) {
        // Bitmap row 0 is the store's top row, y = height - 1.
        const int y = s.height() - 1 - row;
        for (int x = 0; x < s.width(); ++x)
            for (int p : {2, 1, 0}) out.push_back(levelByte(s.at(p, x, y)));
    }
    return out;
}

class ShownPicture : public ::testing::Test {
protected:
    // An odd 37 by 23 picture, each plane a scaled pattern, is marked whole and drawn once, so
    // each test starts with the bitmap in step with the store.
    void SetUp() override {
        canvas.setDimensions(37, 23);
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x) canvas.store.at(p, x, y) = pattern(x, y) * (p + 1) / 3;
        canvas.store.markAll();
        canvas.drawArrayOnImage();
    }
    Canvas canvas;
};

TEST_F(ShownPicture, StoreRowZeroIsTheBottomRow) {
    // The bitmap's last row, 22, is store row 0, and its first byte comes from plane 2.
    const std::uint8_t* bottom = canvas.bitmap.row(22);
    EXPECT_EQ(bottom[0], levelByte(canvas.store.at(2, 0, 0)));
    EXPECT_EQ(bottom[2], levelByte(canvas.store.at(0, 0, 0)));
    EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store));
}

TEST_F(ShownPicture, OnlyChangedCellsAreConvertedAndTheirRowsReported) {
    canvas.store.at(0, 5, 3) = 7.5;
    canvas.store.markPixel(5, 3);
    canvas.store.at(2, 30, 10) = 100.5;
    canvas.store.markPixel(30, 10);
    // Store rows 3 and 10 are bitmap rows 23 - 1 - 3 = 19 and 23 - 1 - 10 = 12, so the rows
    // reported run from 12 to 19. With nothing marked, the next draw gives the empty range {0,
    // -1}.
    EXPECT_EQ(canvas.drawArrayOnImage(), (std::pair<int, int>{12, 19}));
    EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store));
    EXPECT_EQ(canvas.drawArrayOnImage(), (std::pair<int, int>{0, -1}));
}

TEST_F(ShownPicture, MarkedRowsAreConvertedWhole) {
    for (int x = 0; x < 37; ++x) canvas.store.at(1, x, 4) = 3;
    canvas.store.markRow(4);
    // Store row 4 is bitmap row 23 - 1 - 4 = 18.
    EXPECT_EQ(canvas.drawArrayOnImage(), (std::pair<int, int>{18, 18}));
    EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store));
}

TEST_F(ShownPicture, FillConvertsEverything) {
    canvas.store.fill(255);
    // The fill covers every cell, so every bitmap row, 0 to 22, is rewritten.
    EXPECT_EQ(canvas.drawArrayOnImage(), (std::pair<int, int>{0, 22}));
    EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store));
}

TEST_F(ShownPicture, NewBitmapHoldsThePictureAtOnceAndIsReportedWhole) {
    canvas.store.at(0, 1, 1) = 17;
    // makeBitmap converts the whole store at once, yet the next draw still reports every row.
    canvas.makeBitmap();
    EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store));
    EXPECT_EQ(canvas.drawArrayOnImage(), (std::pair<int, int>{0, 22}));
    // Changing the dimensions also leaves a bitmap that matches the store.
    canvas.setDimensions(40, 20);
    EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store));
}

TEST_F(ShownPicture, BitmapOnlyPixelIsPaintedOverAtTheNextShow) {
    canvas.setBitmapPixel(4, 2, 1, 2, 3);
    // Pixel x = 4 starts at byte 4 * 3 = 12 of row 2, and its bytes are the colour's components in
    // reverse order.
    const std::uint8_t* p = canvas.bitmap.row(2) + 12;
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{3, 2, 1}));
    canvas.setBitmapPixel(99, 2, 1, 2, 3);  // outside: ignored
    // The store pixel was never marked, yet the next draw must restore its bytes from the store.
    canvas.drawArrayOnImage();
    EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store));
}

// A bitmap that already shows the store's one level is not written again; anything written
// into it since (a shown deposit, a bitmap-only pixel) must still be painted over.
TEST(ShownPictureLimits, OneLevelIsShownAgainAfterEveryKindOfChange) {
    Canvas canvas;
    canvas.setDimensions(30, 20);
    // Each step is followed by a draw. The steps alternate between fills to one level and changes
    // that leave the bitmap differing from that level: a deposit, a bitmap-only pixel, a reshape
    // and a marked row.
    const std::vector<std::function<void()>> steps = {
        [&] { canvas.store.fill(255); },
        [&] { canvas.makeBitmap(); },
        [&] {
            canvas.store.at(1, 3, 4) = 7;
            canvas.store.markPixel(3, 4);
        },
        [&] { canvas.store.fill(255); },
        [&] {
            canvas.setBitmapPixel(2, 2, 1, 2, 3);
            canvas.store.fill(255);
        },
        [&] { canvas.store.fill(0); },
        [&] { canvas.setDimensions(20, 30); },  // the same bytes, another shape
        [&] { canvas.store.fill(0); },
        [&] {
            canvas.store.at(0, 0, 0) = 200;
            canvas.store.markRow(0);
        },
        [&] { canvas.store.fill(0); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        canvas.drawArrayOnImage();
        EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store)) << "after step " << i;
    }
}

TEST(ShownPictureLimits, LongChangeListFallsBackToRowsAndStaysExact) {
    Canvas canvas;
    canvas.setDimensions(300, 200);
    canvas.store.fill(255);
    canvas.drawArrayOnImage();
    // 20000 marks with repeats on 300 by 200 pixels, each lowering one plane by 1.5. Only the
    // final bytes are checked.
    for (int i = 0; i < 20000; ++i) {
        const int x = (i * 37) % 300;
        const int y = (i * 91) % 200;
        canvas.store.at(i % 3, x, y) -= 1.5;
        canvas.store.markPixel(x, y);
    }
    canvas.drawArrayOnImage();
    EXPECT_EQ(canvas.bitmap.pixels, fullConversion(canvas.store));
}

// A run's team converts a long list of changed pixels (with cells listed more than once) into
// the same bitmap and the same note of changes as one thread.
TEST(ShownPictureLimits, ATeamConvertsChangedPixelsAsOneThread) {
    const auto draw = [](WorkerTeam* team) {
        Canvas canvas;
        canvas.setDimensions(500, 400);
        canvas.store.fill(255);
        canvas.drawArrayOnImage();
        // Changes noted by the first draw are taken away, so the note compared later holds only
        // the marks made below.
        canvas.bitmap.takeChanges();
        canvas.team = team;
        std::uint32_t r = 12345;
        for (int i = 0; i < 9000; ++i) {
            // A fixed 32-bit linear congruential generator: bits from 8 up choose the column, bits
            // from 20 up choose the row, and the low bits choose the plane.
            r = r * 1664525u + 1013904223u;
            const int x = static_cast<int>((r >> 8) % 500);
            const int y = static_cast<int>((r >> 20) % 400);
            canvas.store.at(static_cast<int>(r % 3), x, y) -= 0.75;
            canvas.store.markPixel(x, y);
            // Every seventh pixel is marked twice, so a cell appears more than once in the change
            // list.
            if (i % 7 == 0) canvas.store.markPixel(x, y);
        }
        const auto rows = canvas.drawArrayOnImage();
        return std::make_tuple(canvas.bitmap.pixels, canvas.bitmap.takeChanges().cells, rows,
                               fullConversion(canvas.store));
    };
    const auto one = draw(nullptr);
    EXPECT_EQ(std::get<0>(one), std::get<3>(one));
    for (const int threads : {2, 3}) {
        WorkerTeam team(threads);
        const auto shared = draw(&team);
        EXPECT_EQ(std::get<0>(shared), std::get<0>(one)) << threads;
        EXPECT_EQ(std::get<1>(shared), std::get<1>(one)) << threads;
        EXPECT_EQ(std::get<2>(shared), std::get<2>(one)) << threads;
    }
}

// The first showing after a fill converts every row of the picture: a team shares them out
// in bands (here with a short band left at the end) and gives the bytes of one thread.
TEST(ShownPictureLimits, ATeamConvertsWholeRowsAsOneThread) {
    // 1103 * 1017 = 1,121,751 pixels. Nothing is drawn between the fill and the writes, so the one
    // draw converts every row.
    constexpr int kW = 1103, kH = 1017;  // over 2^20 pixels
    const auto draw = [](WorkerTeam* team) {
        Canvas canvas;
        canvas.setDimensions(kW, kH);
        canvas.store.fill(255);
        canvas.team = team;
        for (int y = 0; y < kH; ++y)
            for (int x = (y * 7) % 13; x < kW; x += 13)
                canvas.store.at((x + y) % 3, x, y) = (x * 31 + y * 17) % 256 + 0.25;
        const auto rows = canvas.drawArrayOnImage();
        return std::make_tuple(canvas.bitmap.pixels, rows, fullConversion(canvas.store));
    };
    const auto one = draw(nullptr);
    EXPECT_EQ(std::get<0>(one), std::get<2>(one));
    for (const int threads : {2, 3}) {
        WorkerTeam team(threads);
        const auto shared = draw(&team);
        EXPECT_EQ(std::get<0>(shared), std::get<0>(one)) << threads;
        EXPECT_EQ(std::get<1>(shared), std::get<1>(one)) << threads;
    }
}

}  // namespace
}  // namespace quill

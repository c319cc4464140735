// The run's lines on the page: the fit, the density, the pens and the clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "PlotFixtures.h"
#include "plot/PenColours.h"
#include "plot/PlotLines.h"

namespace quill {
namespace {

using test::circles;

// Pi to double precision, for the rail angles and the chords between rails below.
constexpr double kPi = 3.14159265358979323846;

// Each case fits a frame given as left, top, right, bottom into the page less its margin. Worked:
// a 600 x 600 frame on portrait A4 with margin 10 has 190 x 277 mm of room. The width runs out
// first, so scale = 190 / 600, and the 190 mm tall result is centred at 10 + (277 - 190) / 2 =
// 53.5.
TEST(PlotLines, TheFrameFitsTheMarginsCentredKeepingItsAspect) {
    const PlotPage a4 = parsePageSize("A4", false), a4Landscape = parsePageSize("A4", true);
    const struct {
        double left, top, right, bottom;
        PlotPage page;
        double margin;
        double scale, offsetX, offsetY;
    } cases[] = {
        {0, 0, 600, 600, a4, 10, 190.0 / 600, 10, 53.5},
        {0, 0, 1200, 600, a4Landscape, 10, 277.0 / 1200, 10, 10 + (190 - 600 * 277.0 / 1200) / 2},
        {0, 0, 600, 900, a4Landscape, 20, 170.0 / 900, 20 + (257 - 600 * 170.0 / 900) / 2, 20},
        {-50, 10, 150, 110, a4, 0, 210.0 / 200, 50 * 210.0 / 200,
         (297 - 100 * 210.0 / 200) / 2 - 10 * 210.0 / 200},
        {5, 0, 5, 100, a4, 10, 2.77, 105 - 5 * 2.77, 10},  // no width: fitted by its height
        {5, 7, 5, 7, a4, 10, 1, 100, 141.5},               // a point: the centre
    };
    for (const auto& c : cases) {
        const PageMapping m = fitFrame(c.left, c.top, c.right, c.bottom, c.page, c.margin);
        // A page point is coordinate * scale + offset, so in the zero-width case x = 5 lands at 5
        // * 2.77 + 105 - 5 * 2.77 = 105, the page's centre line.
        EXPECT_NEAR(m.scale, c.scale, 1e-12);
        EXPECT_NEAR(m.offsetX, c.offsetX, 1e-9);
        EXPECT_NEAR(m.offsetY, c.offsetY, 1e-9);
    }
}

// Concentric circles 0.01 plane units apart: 0.475 mm on an A4 page, where a plane unit of
// the 600 x 600 picture at scale 2 is 150 pixels of 190 / 600 mm.
TEST(PlotLines, OutlinesAreKeptAtTheSpacingFromTheLastKept) {
    // Forty radii from 0.5 to 0.89, each 0.01 plane units beyond the last.
    std::vector<double> radii;
    for (int i = 0; i < 40; ++i) radii.push_back(0.5 + 0.01 * i);
    const PlotSource source = circles(radii, 40);
    // 150 pixels per plane unit times 190 / 600 mm per pixel gives 47.5 mm per plane unit.
    const double mmPerUnit = 150 * 190.0 / 600;
    // Worked: 0 and 0.3 keep all 40. 1.0 keeps every third radius (2 gaps are 0.95 mm, 3 are
    // 1.425), 14 in all. 2.2 keeps every fifth, 8 in all. 7.9 keeps only gaps 0, 17 and 34.
    for (const double spacing : {0.0, 0.3, 1.0, 2.2, 7.9}) {
        PlotOptions options;
        options.spacing = spacing;
        const PlotLines lines = plotLines(source, options);
        ASSERT_EQ(lines.pens.size(), 1u);
        std::vector<double> expected;
        // The distance runs from the last kept radius, not the previous offered one, so a run of
        // close outlines cannot creep under the spacing.
        for (const double r : radii)
            if (expected.empty() || (r - expected.back()) * mmPerUnit >= spacing) expected.push_back(r);
        const PenLines& pen = lines.pens[0];
        EXPECT_EQ(pen.offered, 40);
        EXPECT_EQ(pen.kept, static_cast<long>(expected.size())) << spacing;
        ASSERT_EQ(pen.lines.size(), expected.size()) << spacing;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const Polyline& line = pen.lines[k];
            EXPECT_TRUE(line.closed);
            ASSERT_EQ(line.points.size(), 40u);
            // Vertex 0 lies on the circle's right, the page's centre at (105, 148.5).
            EXPECT_NEAR(line.points[0].x, 105 + expected[k] * mmPerUnit, 1e-9);
            EXPECT_NEAR(line.points[0].y, 148.5, 1e-9);
        }
    }
    // The default spacing is the pen's width.
    PlotOptions wide;
    // With no spacing set, a 1 mm pen width must give the same count as an explicit 1 mm spacing,
    // 14 of the 40 here.
    wide.pens[0].width = 1.0;
    EXPECT_EQ(plotLines(source, wide).pens[0].kept, plotLines(source,
                                                              [] {
                                                                  PlotOptions o;
                                                                  o.spacing = 1.0;
                                                                  return o;
                                                              }())
                                                        .pens[0]
                                                        .kept);
}

// Rails of n vertices around circles: rails j and k are a chord of the largest circle apart
// at most. Each is kept at the spacing from the last kept and from the first (the rails come
// round to it).
TEST(PlotLines, RailsAreKeptAtTheSpacingFromTheLastAndTheFirstKept) {
    const int n = 60;
    // Three circles of 60 vertices; each rail joins vertex j of every step, so neighbouring rails
    // are 6 degrees apart.
    const PlotSource source = circles({0.3, 0.5, 0.7}, n);
    const double largest = 0.7 * 150 * 190.0 / 600;
    // Chord between rails dj apart on the largest circle (0.7 * 47.5 = 33.25 mm), 2R sin(pi dj /
    // n); dj = 1 gives about 3.48 mm.
    const auto chord = [&](int dj) { return 2 * largest * std::sin(kPi * dj / n); };
    // Worked: 0.5 and 3.0 keep all 60. 9.5 keeps every third rail (chord(2) is about 6.95,
    // chord(3) about 10.40), 20 in all. 21.0 keeps every seventh up to rail 49, 8 in all, since
    // rail 56 is only about 13.8 mm from rail 0.
    for (const double spacing : {0.5, 3.0, 9.5, 21.0}) {
        PlotOptions options;
        options.mode = PlotMode::Rails;
        options.spacing = spacing;
        const PlotLines lines = plotLines(source, options);
        std::vector<int> expected{0};
        for (int j = 1; j < n; ++j)
            if (chord(j - expected.back()) >= spacing - 1e-9 && chord(n - j) >= spacing - 1e-9)
                expected.push_back(j);
        const PenLines& pen = lines.pens[0];
        EXPECT_EQ(pen.offered, n);
        ASSERT_EQ(pen.kept, static_cast<long>(expected.size())) << spacing;
        ASSERT_EQ(pen.lines.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const Polyline& rail = pen.lines[k];
            EXPECT_FALSE(rail.closed);
            ASSERT_EQ(rail.points.size(), 3u);  // one point per step
            const double angle = 2 * kPi * expected[k] / n;
            // The rail runs from the smallest circle to the largest, 0.4 plane units or 19 mm
            // along the vertex's angle. The page's y axis runs against the plane's, so y takes the
            // opposite sign.
            EXPECT_NEAR(rail.points[2].x - rail.points[0].x, 0.4 * 47.5 * std::cos(angle), 1e-9);
            EXPECT_NEAR(rail.points[2].y - rail.points[0].y, -0.4 * 47.5 * std::sin(angle), 1e-9);
        }
    }
}

TEST(PlotLines, EachLineGoesToThePenNearestItsMeanColour) {
    // Five circles of 12 vertices, one step each; a step's colour is set by painting all its
    // vertices.
    PlotSource source = circles({0.2, 0.3, 0.4, 0.5, 0.6}, 12);
    const std::uint32_t colours[] = {0x101010, 0xB01818, 0xF0F0F0, 0x600000, 0x2020C0};
    for (std::size_t i = 0; i < source.steps.size(); ++i)
        for (PlotVertex& v : source.steps[i].vertices) v.colour = colours[i];
    // Two vertices of the last step grey: the mean of the levels counts, not the majority.
    source.steps[4].vertices[0].colour = source.steps[4].vertices[1].colour = 0x404040;
    PlotOptions options;
    options.pens = parsePens("#000000:0.3:black,#c00000:0.3:red,#0000ff:0.3:blue");
    std::vector<Lab> pens;
    for (const PlotPen& p : options.pens) pens.push_back(labOf(p.colour));
    // Expected pen counts are worked out apart from plotLines: mean red, green and blue over the
    // step, converted to Lab, then the nearest pen.
    std::vector<long> expected(3);
    for (const PlotStep& step : source.steps) {
        double r = 0, g = 0, b = 0;
        for (const PlotVertex& v : step.vertices)
            r += v.colour >> 16, g += (v.colour >> 8) & 0xFF, b += v.colour & 0xFF;
        const double n = static_cast<double>(step.vertices.size());
        ++expected[nearestColour(labOf(r / n, g / n, b / n), pens)];
    }
    EXPECT_EQ(expected, (std::vector<long>{2, 2, 1}));  // near black and near white; red, dark red; blue
    const PlotLines lines = plotLines(source, options);
    ASSERT_EQ(lines.pens.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        // Each step is one outline, so a pen's offered count is the number of steps sent to it,
        // and pens come out in the listed order.
        EXPECT_EQ(lines.pens[p].offered, expected[p]) << p;
        EXPECT_EQ(lines.pens[p].pen, options.pens[p]);
    }
    // With only three pens, the near-white colour still lands on the black pen and the dark red on
    // the red pen.
    EXPECT_EQ(nearestColour(labOf(0xF0F0F0u), pens), 0u);
    EXPECT_EQ(nearestColour(labOf(0x600000u), pens), 1u);
}

TEST(PlotLines, PensFromTheRunsOwnColoursDarkestFirst) {
    PlotSource source = circles({0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}, 12);
    // Seven steps in three colour groups. The last differs slightly from its group, and the
    // derived pen averages it in, within one level per channel.
    const std::uint32_t colours[] = {0xD02020, 0x202020, 0x2040E0, 0xD02020, 0x202020, 0x2040E0, 0xD02222};
    for (std::size_t i = 0; i < source.steps.size(); ++i)
        for (PlotVertex& v : source.steps[i].vertices) v.colour = colours[i];
    PlotOptions options;
    // Three pens are taken from the steps' own colours in place of the listed ones.
    options.pensFromRun = 3;
    // The first listed pen's width is carried to every derived pen, and each derived pen is named
    // by its colour text.
    options.pens[0].width = 0.7;
    const PlotLines lines = plotLines(source, options);
    ASSERT_EQ(lines.pens.size(), 3u);
    const std::uint32_t expected[] = {0x202020, 0x2040E0, 0xD02121};
    for (std::size_t p = 0; p < 3; ++p) {
        const std::uint32_t c = lines.pens[p].pen.colour;
        for (int shift : {16, 8, 0})
            EXPECT_LE(std::abs(static_cast<int>((c >> shift) & 0xFF) -
                               static_cast<int>((expected[p] >> shift) & 0xFF)),
                      1)
                << colourText(c);
        EXPECT_EQ(lines.pens[p].pen.name, colourText(c));
        EXPECT_EQ(lines.pens[p].pen.width, 0.7);
    }
    // Offered counts match the group sizes: two, two and three steps.
    EXPECT_EQ(lines.pens[0].offered, 2);
    EXPECT_EQ(lines.pens[1].offered, 2);
    EXPECT_EQ(lines.pens[2].offered, 3);
    EXPECT_EQ(plotLines(source, options).pens[2].pen, lines.pens[2].pen) << "the same colours every time";
}

// Helpers that build an open or closed polyline from literal page points.
Polyline openLine(std::initializer_list<PagePoint> points) {
    return Polyline{std::vector<PagePoint>(points), false};
}
Polyline closedLine(std::initializer_list<PagePoint> points) {
    return Polyline{std::vector<PagePoint>(points), true};
}

TEST(PlotLines, ClippingKeepsWhatLiesInsideAndJoinsAcrossTheSeam) {
    // The rectangle spans x from 0 to 4 and y from 0 to 10; the "on the edges" case shows its
    // border counts as inside.
    const PageRect rect{0, 0, 4, 10};
    struct Case {
        const char* name;
        Polyline line;
        std::vector<Polyline> pieces;
    };
    // A closed line crossing the border comes back as one open piece from re-entry to exit,
    // whichever vertex comes first, so the seam at vertex 0 is joined. An open line gives one
    // piece per stretch inside, ending on the border.
    const std::vector<Case> cases{
        {"closed inside", closedLine({{1, 1}, {3, 1}, {3, 5}}), {closedLine({{1, 1}, {3, 1}, {3, 5}})}},
        {"on the edges", closedLine({{0, 0}, {4, 0}, {4, 10}}), {closedLine({{0, 0}, {4, 0}, {4, 10}})}},
        {"closed, first inside",
         closedLine({{1, 1}, {5, 1}, {5, 5}, {1, 5}}),
         {openLine({{4, 5}, {1, 5}, {1, 1}, {4, 1}})}},
        {"closed, first outside",
         closedLine({{5, 1}, {5, 5}, {1, 5}, {1, 1}}),
         {openLine({{4, 5}, {1, 5}, {1, 1}, {4, 1}})}},
        {"open, out and in",
         openLine({{2, 2}, {6, 2}, {6, 4}, {2, 4}}),
         {openLine({{2, 2}, {4, 2}}), openLine({{4, 4}, {2, 4}})}},
        {"open, outside", openLine({{5, 1}, {9, 9}}), {}},
        {"closed, outside", closedLine({{5, 1}, {9, 9}, {5, 9}}), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(clipToRect(c.line, rect), c.pieces) << c.name;
}

TEST(PlotLines, PictureFrameClipsAndDrawingFrameFitsTheWholeDrawing) {
    // Radius 2.5 at scale 2 reaches beyond the 600 x 600 picture's edges.
    const PlotSource source = circles({0.5, 2.5}, 64);
    // Default options clip to the picture's fitted rectangle: 10 to 200 across and 53.5 to 243.5
    // down, as in the first fitFrame case.
    PlotOptions options;
    const PlotLines picture = plotLines(source, options);
    EXPECT_NEAR(picture.frame.left, 10, 1e-9);
    EXPECT_NEAR(picture.frame.right, 200, 1e-9);
    EXPECT_NEAR(picture.frame.top, 53.5, 1e-9);
    EXPECT_NEAR(picture.frame.bottom, 243.5, 1e-9);
    const auto& lines = picture.pens[0].lines;
    ASSERT_EQ(lines.size(), 5u);  // the small circle, and the four arcs left inside the corners
    EXPECT_TRUE(lines[0].closed);
    for (const Polyline& line : lines)
        for (const PagePoint& p : line.points) {
            EXPECT_GE(p.x, picture.frame.left - 1e-9);
            EXPECT_LE(p.x, picture.frame.right + 1e-9);
            EXPECT_GE(p.y, picture.frame.top - 1e-9);
            EXPECT_LE(p.y, picture.frame.bottom + 1e-9);
        }
    // The drawing frame fits every line instead. Nothing is clipped, and the large circle spans
    // the 190 mm between the margins.
    options.frame = PlotFrame::Drawing;
    const PlotLines drawing = plotLines(source, options);
    ASSERT_EQ(drawing.pens[0].lines.size(), 2u);
    double left = 1e9, right = -1e9;
    for (const Polyline& line : drawing.pens[0].lines)
        for (const PagePoint& p : line.points) left = std::min(left, p.x), right = std::max(right, p.x);
    EXPECT_NEAR(left, 10, 1e-9);
    EXPECT_NEAR(right, 200, 1e-9);
}

TEST(PlotLines, AVertexTheStepSkippedBreaksTheLineThere) {
    PlotSource source = circles({0.5}, 8);
    // Marking vertex 3 unrecorded leaves a gap between vertices 2 and 4.
    source.steps[0].vertices[3].recorded = false;
    const PlotLines lines = plotLines(source, PlotOptions{});
    ASSERT_EQ(lines.pens[0].lines.size(), 1u);
    const Polyline& line = lines.pens[0].lines[0];
    // The closed circle becomes one open line of the 7 remaining vertices.
    EXPECT_FALSE(line.closed);
    ASSERT_EQ(line.points.size(), 7u);
    // From the vertex after the gap round to the one before it.
    const PlotLines whole = plotLines(circles({0.5}, 8), PlotOptions{});
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(line.points[k], whole.pens[0].lines[0].points[(4 + k) % 8]) << k;
}

}  // namespace
}  // namespace quill

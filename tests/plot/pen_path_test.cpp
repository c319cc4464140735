// The pen's path: simplification within the tolerance, joining, and the order of the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "plot/PenPath.h"

namespace quill {
namespace {

using LD = long double;

LD segmentDistance(const PagePoint& p, const PagePoint& a, const PagePoint& b) {
    const LD dx = LD(b.x) - a.x, dy = LD(b.y) - a.y, px = LD(p.x) - a.x, py = LD(p.y) - a.y;
    const LD length2 = dx * dx + dy * dy;
    const LD t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, LD(0), LD(1)) : LD(0);
    return std::hypot(px - t * dx, py - t * dy);
}

// The distance from p to the nearest point of the line, its closing segment included.
LD lineDistance(const PagePoint& p, const Polyline& line) {
    const auto& q = line.points;
    LD best = std::hypot(LD(p.x) - q[0].x, LD(p.y) - q[0].y);
    for (std::size_t i = 1; i < q.size(); ++i) best = std::min(best, segmentDistance(p, q[i - 1], q[i]));
    if (line.closed && q.size() > 1) best = std::min(best, segmentDistance(p, q.back(), q.front()));
    return best;
}

Polyline randomLine(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> count(1, 300), kind(0, 3);
    Polyline line;
    const int n = count(random);
    const int k = kind(random);
    line.closed = k == 1 && n > 2;
    PagePoint p{100 * unit(random), 100 * unit(random)};
    double heading = 6.28 * unit(random);
    for (int i = 0; i < n; ++i) {
        if (k == 1) {
            // A wobbly ring.
            const double t = 6.283185307179586 * i / n;
            const double r = 20 + 0.3 * std::sin(7 * t) + 0.05 * unit(random);
            line.points.push_back({50 + r * std::cos(t), 50 + r * std::sin(t)});
            continue;
        }
        line.points.push_back(p);
        // Short steps and long, turning a little or a lot; sometimes none at all.
        const double step =
            k == 2 ? 0.02 * unit(random) : (unit(random) < 0.1 ? 0 : 2 * unit(random) * unit(random));
        heading += (unit(random) - 0.5) * (k == 2 ? 0.3 : 2.0);
        p = {p.x + step * std::cos(heading), p.y + step * std::sin(heading)};
    }
    return line;
}

TEST(PenPath, EveryOriginalPointLiesWithinTheToleranceOfTheSimplifiedLine) {
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> tolerances(0.001, 0.5);
    int dropped = 0, shortened = 0;
    for (int round = 0; round < 600; ++round) {
        const Polyline line = randomLine(random);
        const double tolerance = round % 3 == 0 ? 0.05 : tolerances(random);
        const Polyline simple = simplifyLine(line, tolerance);
        if (simple.points.empty()) {
            // Dropped whole: a speck shorter than the tolerance.
            ++dropped;
            for (const PagePoint& p : line.points)
                EXPECT_LE(distance(p, line.points[0]), 2 * tolerance) << round;
            continue;
        }
        EXPECT_EQ(simple.closed, line.closed) << round;
        for (const PagePoint& p : line.points) ASSERT_LE(lineDistance(p, simple), tolerance) << round;
        // No point moves: the simplified line is a subsequence of the original, from its first
        // point (and, open, to its last).
        std::size_t at = 0;
        for (const PagePoint& p : simple.points) {
            while (at < line.points.size() && !(line.points[at] == p)) ++at;
            ASSERT_LT(at, line.points.size()) << round << ": a point that was not there";
            ++at;
        }
        EXPECT_EQ(simple.points.front(), line.points.front()) << round;
        if (!line.closed) {
            EXPECT_EQ(simple.points.back(), line.points.back()) << round;
        }
        shortened += simple.points.size() < line.points.size();
    }
    EXPECT_GT(dropped, 0);
    EXPECT_GT(shortened, 300);
}

TEST(PenPath, SimplifyDropsShortSegmentsAndStraightRuns) {
    // Points every 0.01 mm along a line with a 0.02 mm zigzag: one segment at 0.05 mm.
    Polyline dense;
    for (int i = 0; i <= 1000; ++i) dense.points.push_back({0.01 * i, i % 2 ? 0.02 : 0.0});
    const Polyline simple = simplifyLine(dense, 0.05);
    EXPECT_EQ(simple.points, (std::vector<PagePoint>{{0, 0}, {10, 0}}));
    // A corner keeps its point; a step shorter than the tolerance beside it goes.
    const Polyline corner{{{0, 0}, {5, 0}, {5.03, 0}, {5.03, 5}}, false};
    EXPECT_EQ(simplifyLine(corner, 0.05).points, (std::vector<PagePoint>{{0, 0}, {5.03, 0}, {5.03, 5}}));
    // A tolerance of 0 leaves every turning point and drops only points on a straight run.
    const Polyline zero = simplifyLine(Polyline{{{0, 0}, {1, 0}, {2, 0}, {2, 1}}, false}, 0);
    EXPECT_EQ(zero.points, (std::vector<PagePoint>{{0, 0}, {2, 0}, {2, 1}}));
    EXPECT_TRUE(simplifyLine(Polyline{{{3, 3}, {3.01, 3}}, false}, 0.05).points.empty());
    EXPECT_EQ(simplifyLines({Polyline{{{3, 3}, {3.01, 3}}, false}, corner}, 0.05).size(), 1u);
}

TEST(PenPath, JoinsOpenLinesWhoseEndsMeet) {
    using P = PagePoint;
    const auto open = [](std::vector<P> p) { return Polyline{std::move(p), false}; };
    const auto closed = [](std::vector<P> p) { return Polyline{std::move(p), true}; };
    struct Case {
        const char* name;
        std::vector<Polyline> in, out;
    };
    const std::vector<Case> cases{
        {"end to start", {open({{0, 0}, {1, 0}}), open({{1, 0}, {2, 0}})}, {open({{0, 0}, {1, 0}, {2, 0}})}},
        {"end to end, turned",
         {open({{0, 0}, {1, 0}}), open({{2, 0}, {1.01, 0}})},
         {open({{0, 0}, {1, 0}, {1.01, 0}, {2, 0}})}},
        {"grown at its start",
         {open({{1, 0}, {2, 0}}), open({{0, 0}, {1, 0}})},
         {open({{0, 0}, {1, 0}, {2, 0}})}},
        {"start to start",
         {open({{1, 0}, {2, 0}}), open({{1, 0}, {0, 5}})},
         {open({{0, 5}, {1, 0}, {2, 0}})}},
        {"beyond reach",
         {open({{0, 0}, {1, 0}}), open({{1.1, 0}, {2, 0}})},
         {open({{0, 0}, {1, 0}}), open({{1.1, 0}, {2, 0}})}},
        {"the nearest of two",
         {open({{0, 0}, {1, 0}}), open({{1.04, 0}, {1.04, 3}}), open({{1.01, 0}, {3, 0}})},
         {open({{0, 0}, {1, 0}, {1.01, 0}, {3, 0}}), open({{1.04, 0}, {1.04, 3}})}},
        {"a ring closes",
         {open({{0, 0}, {1, 0}}), open({{1, 0}, {1, 1}}), open({{1, 1}, {0, 0.01}})},
         {closed({{0, 0}, {1, 0}, {1, 1}, {0, 0.01}})}},
        {"closed lines stay where they are",
         {closed({{5, 5}, {6, 5}, {6, 6}}), open({{0, 0}, {1, 0}}), open({{1, 0}, {0, 0}})},
         {closed({{5, 5}, {6, 5}, {6, 6}}), closed({{0, 0}, {1, 0}})}},
    };
    for (const Case& c : cases) EXPECT_EQ(joinLines(c.in, 0.05), c.out) << c.name;
}

// Each line as one text whatever its direction or starting vertex, so that an order can be
// compared with the lines it was made from.
std::vector<std::vector<PagePoint>> canonical(const std::vector<Polyline>& lines) {
    const auto less = [](const std::vector<PagePoint>& a, const std::vector<PagePoint>& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const PagePoint& p, const PagePoint& q) { return p.x != q.x ? p.x < q.x : p.y < q.y; });
    };
    std::vector<std::vector<PagePoint>> out;
    for (const Polyline& line : lines) {
        std::vector<std::vector<PagePoint>> forms;
        const std::size_t n = line.points.size();
        for (const bool backwards : {false, true}) {
            std::vector<PagePoint> p = line.points;
            if (backwards) std::reverse(p.begin(), p.end());
            for (std::size_t r = 0; r < (line.closed ? n : 1); ++r) {
                forms.push_back(p);
                std::rotate(p.begin(), p.begin() + 1, p.end());
            }
        }
        out.push_back(*std::min_element(forms.begin(), forms.end(), less));
    }
    std::sort(out.begin(), out.end(), less);
    return out;
}

std::vector<Polyline> scattered(std::mt19937_64& random, int count) {
    std::uniform_real_distribution<double> place(0, 200), size(0.5, 8);
    std::vector<Polyline> lines;
    for (int i = 0; i < count; ++i) {
        const PagePoint c{place(random), place(random)};
        const double s = size(random);
        if (i % 3 == 0)
            lines.push_back({{{c.x, c.y}, {c.x + s, c.y}, {c.x + s, c.y + s}, {c.x, c.y + s}}, true});
        else
            lines.push_back({{{c.x, c.y}, {c.x + s, c.y + s / 2}, {c.x + 2 * s, c.y}}, false});
    }
    return lines;
}

// The ordered lines without the points added to enter closed lines between vertices; each
// such point lies on the segment it was added to, and a line gains at most one.
std::vector<Polyline> withoutEntryPoints(const std::vector<Polyline>& ordered,
                                         const std::vector<Polyline>& given) {
    std::vector<std::pair<double, double>> known;
    for (const Polyline& line : given)
        for (const PagePoint& p : line.points) known.emplace_back(p.x, p.y);
    std::sort(known.begin(), known.end());
    std::vector<Polyline> out;
    for (Polyline line : ordered) {
        const std::size_t n = line.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const PagePoint& p = line.points[i];
            if (std::binary_search(known.begin(), known.end(), std::make_pair(p.x, p.y))) continue;
            EXPECT_TRUE(line.closed);
            EXPECT_LT(segmentDistance(p, line.points[(i + n - 1) % n], line.points[(i + 1) % n]), 1e-9);
            line.points.erase(line.points.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        out.push_back(std::move(line));
    }
    return out;
}

TEST(PenPath, TheOrderDrawsTheSameLinesWithLessTravel) {
    std::mt19937_64 random(99);
    for (int round = 0; round < 20; ++round) {
        const std::vector<Polyline> lines = scattered(random, 50 + 20 * round);
        const std::vector<Polyline> greedy = orderLines(lines, 0);
        const std::vector<Polyline> improved = orderLines(lines, 12);
        EXPECT_EQ(canonical(withoutEntryPoints(improved, lines)), canonical(lines)) << round;
        EXPECT_EQ(canonical(greedy), canonical(lines)) << round;
        EXPECT_LE(penUpLength(greedy), penUpLength(lines)) << round;
        // 2-opt on scattered lines always finds something to improve.
        EXPECT_LT(penUpLength(improved), penUpLength(greedy)) << round;
        EXPECT_EQ(orderLines(lines, 12), improved) << "the same lines give the same order";
    }
}

TEST(PenPath, GreedyEntersOpenLinesAtEitherEndAndClosedOnesAtAnyVertex) {
    const std::vector<Polyline> lines{
        {{{10, 0}, {11, 0}}, false},
        {{{6, 6}, {5, 6}, {5, 5}, {6, 5}}, true},  // listed from its far corner
        {{{1, 0}, {0, 0}}, false},                 // listed from its far end
    };
    const std::vector<Polyline> order = orderLines(lines, 0);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], (Polyline{{{0, 0}, {1, 0}}, false}));
    EXPECT_EQ(order[1], (Polyline{{{5, 5}, {6, 5}, {6, 6}, {5, 6}}, true}));
    EXPECT_EQ(order[2], (Polyline{{{10, 0}, {11, 0}}, false}));
    EXPECT_DOUBLE_EQ(penUpLength(order), 0 + std::hypot(4.0, 5.0) + std::hypot(5.0, 5.0));
}

TEST(PenPath, AClosedLineIsEnteredBetweenItsVerticesWhereThatIsNearer) {
    const std::vector<Polyline> lines{
        {{{0, 0}, {100, 0}}, false},
        {{{50, 10}, {150, 10}, {150, 110}, {50, 110}}, true},
    };
    // Without passes, at the nearest vertex; with them, at the nearest point of its edge.
    EXPECT_DOUBLE_EQ(penUpLength(orderLines(lines, 0)), std::hypot(50.0, 10.0));
    const std::vector<Polyline> order = orderLines(lines, 1);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[1], (Polyline{{{100, 10}, {150, 10}, {150, 110}, {50, 110}, {50, 10}}, true}));
    EXPECT_DOUBLE_EQ(penUpLength(order), 10);
}

TEST(PenPath, NeverTravelsFartherThanTheOrderGiven) {
    // Short lines up the page's left edge, then a long one from beside the origin across the
    // page: going to the nearest each time takes the long one first and strands the pen at
    // its far end, where the order given travels 14.5 mm.
    std::vector<Polyline> lines;
    for (int i = 0; i < 5; ++i) lines.push_back({{{0, 2.0 * i + 1}, {0, 2.0 * i + 2}}, false});
    lines.push_back({{{0, 0.5}, {100, 0.5}}, false});
    EXPECT_DOUBLE_EQ(penUpLength(lines), 14.5);
    EXPECT_EQ(orderLines(lines, 0), lines);
    EXPECT_LE(penUpLength(orderLines(lines, 12)), 14.5);
}

TEST(PenPath, LinesThatCrossAreEnteredWhereTheyCross) {
    // Hexagons stepping right and turning, each crossing the next: entered at a crossing, two
    // of them need no move between them, which entering each at its own best point misses.
    std::vector<Polyline> lines;
    for (int i = 0; i < 12; ++i) {
        Polyline hexagon{{}, true};
        for (int k = 0; k < 6; ++k) {
            const double t = 0.3 * i + k * 1.0471975511965976;
            hexagon.points.push_back({30 + 8 * std::cos(t) + 0.7 * i, 30 + 8 * std::sin(t)});
        }
        lines.push_back(std::move(hexagon));
    }
    const std::vector<Polyline> order = orderLines(lines, 12);
    EXPECT_EQ(canonical(withoutEntryPoints(order, lines)), canonical(lines));
    int none = 0;
    PagePoint pen;
    for (const Polyline& line : order) {
        if (distance(pen, line.points.front()) < 1e-9) ++none;
        pen = exitPoint(line);
    }
    EXPECT_GE(none, 1);
}

// The most that taking one line out and putting it back anywhere, either way round, saves.
double bestSingleMove(const std::vector<Polyline>& order) {
    const double travel = penUpLength(order);
    double best = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = 0; j < order.size(); ++j)
            for (const bool turn : {false, true}) {
                std::vector<Polyline> moved = order;
                Polyline line = moved[i];
                moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(i));
                if (turn) std::reverse(line.points.begin(), line.points.end());
                moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(j), line);
                best = std::max(best, travel - penUpLength(moved));
            }
    return best;
}

TEST(PenPath, NoLineMovedElsewhereShortensTheTravel) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> place(0, 50), length(0.5, 4), heading(0, 6.283);
    for (int round = 0; round < 10; ++round) {
        std::vector<Polyline> lines;
        for (int i = 0; i < 25; ++i) {
            const double x = place(random), y = place(random), l = length(random), a = heading(random);
            lines.push_back({{{x, y}, {x + l * std::cos(a), y + l * std::sin(a)}}, false});
        }
        EXPECT_LE(bestSingleMove(orderLines(lines, 12)), 1e-9) << round;
    }
}

TEST(PenPath, PenUpLengthFromTheOriginToEachLineFromTheLastOnesExit) {
    const std::vector<Polyline> lines{
        {{{3, 4}, {10, 4}}, false},
        {{{10, 8}, {20, 8}, {20, 20}}, true},  // leaves where it began
        {{{10, 8}}, false},
    };
    EXPECT_DOUBLE_EQ(penUpLength(lines), 5 + 4 + 0);
    EXPECT_EQ(penUpLength({}), 0);
}

}  // namespace
}  // namespace quill

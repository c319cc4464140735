// The lower bound on the pen-up travel the benchmark holds the optimised order against.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "plot/PenPath.h"
#include "plot/PenPathBound.h"

namespace quill {
namespace {

Polyline square(double x, double y, double side) {
    return {{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, true};
}

TEST(PenPathBound, MeasuresFromTheOriginAndBetweenTheLinesOwnPlaces) {
    struct Case {
        const char* what;
        std::vector<Polyline> lines;
        double bound;
    };
    const std::vector<Case> cases{
        {"none", {}, 0},
        {"one square, its nearest corner", {square(3, 4, 1)}, 5},
        // Along the x axis: 10 to the first, 2 between each; any order travels 16.
        {"three squares in a row", {square(16, 0, 1), square(10, 0, 1), square(13, 0, 1)}, 14},
        // Outlines that cross are at no distance.
        {"crossing squares", {square(6, 8, 2), square(7, 9, 2)}, 10},
        // Open lines by their ends only: the long one passes 1 from the short one's end, but
        // its own nearest end is 3 across and 1 up.
        {"open lines by their ends",
         {{{{3, 4}, {3, 5}}, false}, {{{0, 6}, {8, 6}}, false}},
         5 + std::hypot(3.0, 1.0)},
    };
    for (const Case& c : cases) {
        const TravelBound bound = penUpLowerBound(c.lines, 100);
        EXPECT_NEAR(bound.tree, c.bound, 1e-9) << c.what;
        EXPECT_LE(bound.nearest, bound.tree + 1e-9) << c.what;
        EXPECT_GE(bound.path, bound.tree - 1e-9) << c.what;
        EXPECT_LE(bound.best(), penUpLength(orderLines(c.lines, 12)) + 1e-9) << c.what;
    }
}

TEST(PenPathBound, OutlinesThatEachCrossTheNextAreHeldByThoseFarApart) {
    // Squares of side 2 along a row, each 1.5 on from the last: every one crosses the next,
    // so between neighbours there is no distance, but every fourth one is 4 from the next.
    std::vector<Polyline> lines;
    for (int i = 0; i < 20; ++i) lines.push_back(square(9 + 1.5 * i, 9, 2));
    const double travel = penUpLength(orderLines(lines, 12));
    const TravelBound bound = penUpLowerBound(lines, travel);
    const double fromOrigin = std::hypot(9.0, 9.0);
    EXPECT_NEAR(bound.tree, fromOrigin, 1e-9);
    EXPECT_GE(bound.apart, fromOrigin + 4 * 4 - 1e-9);
    EXPECT_LE(bound.best(), travel + 1e-9);
}

// The least travel of open lines over every order and direction.
double leastTravel(std::vector<Polyline> lines) {
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    double best = 1e300;
    do {
        for (unsigned turns = 0; turns < (1u << lines.size()); ++turns) {
            std::vector<Polyline> path;
            for (std::size_t k = 0; k < order.size(); ++k) {
                Polyline line = lines[order[k]];
                if (turns & (1u << k)) std::reverse(line.points.begin(), line.points.end());
                path.push_back(std::move(line));
            }
            best = std::min(best, penUpLength(path));
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

TEST(PenPathBound, NeverAboveTheLeastTravel) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> place(0, 40);
    for (int round = 0; round < 40; ++round) {
        std::vector<Polyline> lines;
        for (int i = 0; i < 2 + round % 5; ++i)
            lines.push_back({{{place(random), place(random)}, {place(random), place(random)}}, false});
        const double least = leastTravel(lines);
        const TravelBound bound = penUpLowerBound(lines, least);
        EXPECT_LE(bound.best(), least + 1e-9) << round;
        EXPECT_GT(bound.best(), 0) << round;
    }
    // Closed lines too, against the order found (no better is known).
    for (int round = 0; round < 10; ++round) {
        std::vector<Polyline> lines;
        for (int i = 0; i < 30; ++i) {
            const double x = place(random), y = place(random), s = place(random) / 8;
            lines.push_back(i % 2 ? square(x, y, s) : Polyline{{{x, y}, {x + s, y + s / 3}}, false});
        }
        const double travel = penUpLength(orderLines(lines, 12));
        EXPECT_LE(penUpLowerBound(lines, travel).best(), travel + 1e-9) << round;
    }
}

}  // namespace
}  // namespace quill

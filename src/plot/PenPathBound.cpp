#include "plot/PenPathBound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/BoostGeometry.h"

namespace quill {
namespace {

using namespace plotgeometry;
using LD = long double;

constexpr double kInf = std::numeric_limits<double>::infinity();
// The first reach (mm) within which every pair of lines has its distance measured exactly;
// a line with no other line in reach looks farther, four times as far each time.
constexpr double kReach = 2;
constexpr double kFarthest = 1 << 14;
constexpr int kRounds = 200;

// A place where a line can be left or entered: a segment of a closed line's outline, or an
// open line's end (a segment of no length).
struct Port {
    PagePoint a, b;
    std::size_t line = 0;
};

LD cross(const PagePoint& o, const PagePoint& p, const PagePoint& q) {
    return (LD(p.x) - o.x) * (LD(q.y) - o.y) - (LD(p.y) - o.y) * (LD(q.x) - o.x);
}

LD pointSegment(const PagePoint& p, const PagePoint& a, const PagePoint& b) {
    const LD dx = LD(b.x) - a.x, dy = LD(b.y) - a.y;
    const LD px = LD(p.x) - a.x, py = LD(p.y) - a.y;
    const LD length2 = dx * dx + dy * dy;
    const LD t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, LD(0), LD(1)) : LD(0);
    const LD ex = px - t * dx, ey = py - t * dy;
    return std::sqrt(ex * ex + ey * ey);
}

// Two segments that cross are at no distance; otherwise the nearest pair of points has an
// end of one of them (touching and overlapping included, at distance 0).
double portDistance(const Port& s, const Port& t) {
    const LD d1 = cross(t.a, t.b, s.a), d2 = cross(t.a, t.b, s.b);
    const LD d3 = cross(s.a, s.b, t.a), d4 = cross(s.a, s.b, t.b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0;
    const LD d = std::min({pointSegment(s.a, t.a, t.b), pointSegment(s.b, t.a, t.b),
                           pointSegment(t.a, s.a, s.b), pointSegment(t.b, s.a, s.b)});
    return static_cast<double>(d);
}

Box boxOf(const Port& p) {
    return {{std::min(p.a.x, p.b.x), std::min(p.a.y, p.b.y)},
            {std::max(p.a.x, p.b.x), std::max(p.a.y, p.b.y)}};
}

double boxDistance(const Box& a, const Box& b) {
    const double dx =
        std::max({0.0, b.min_corner().x - a.max_corner().x, a.min_corner().x - b.max_corner().x});
    const double dy =
        std::max({0.0, b.min_corner().y - a.max_corner().y, a.min_corner().y - b.max_corner().y});
    return std::hypot(dx, dy);
}

// The Held-Karp bound on a path from node 0 through all nodes, distances w (n by n): for
// node weights p, every spanning tree T costs w(T) + sum p_v (deg_T(v) - 2) (node 0: - 1)
// at least the least tree under w(u, v) + p_u + p_v, less 2 sum p_v (and p_0). A path is a
// tree whose degrees are 1 at node 0 and at its far end, 2 elsewhere, so for it the sum is
// - p_end <= - min p: the least tree's cost, plus min p, is a bound for every weight. The
// weights are searched by subgradient steps; the first, all zero, gives the spanning tree.
void heldKarp(const std::vector<double>& w, std::size_t n, double upper, TravelBound& bound) {
    std::vector<double> p(n, 0), key(n), g(n);
    std::vector<std::size_t> parent(n), degree(n);
    std::vector<char> in(n);
    double lambda = 2;
    int stale = 0;
    for (int round = 0; round < kRounds && lambda > 1e-4; ++round) {
        // Prim's tree from node 0, all pairs.
        std::fill(key.begin(), key.end(), kInf);
        std::fill(in.begin(), in.end(), 0);
        std::fill(degree.begin(), degree.end(), 0);
        key[0] = 0;
        parent[0] = 0;
        double cost = 0;
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t u = n;
            for (std::size_t v = 0; v < n; ++v)
                if (!in[v] && (u == n || key[v] < key[u])) u = v;
            in[u] = 1;
            cost += key[u];
            if (u != 0) ++degree[u], ++degree[parent[u]];
            const double* row = &w[u * n];
            for (std::size_t v = 0; v < n; ++v) {
                if (in[v]) continue;
                const double c = row[v] + p[u] + p[v];
                if (c < key[v]) key[v] = c, parent[v] = u;
            }
        }
        std::size_t low = 1;
        double sum = 0;
        for (std::size_t v = 1; v < n; ++v) {
            sum += p[v];
            if (p[v] < p[low]) low = v;
        }
        const double value = cost - 2 * sum - p[0] + p[low];
        if (round == 0) bound.tree = value;
        if (value > bound.path) {
            bound.path = value;
            stale = 0;
        } else if (++stale >= 15) {
            lambda /= 2;
            stale = 0;
        }
        double norm = 0;
        for (std::size_t v = 0; v < n; ++v) {
            g[v] = static_cast<double>(degree[v]) - (v == 0 ? 1.0 : 2.0) + (v == low ? 1.0 : 0.0);
            norm += g[v] * g[v];
        }
        // A path already, or as long as the travel found: no weight does better.
        if (norm == 0 || !(upper > value)) break;
        const double step = lambda * (upper - value) / norm;
        for (std::size_t v = 0; v < n; ++v) p[v] += step * g[v];
    }
}

}  // namespace

double TravelBound::best() const {
    return std::max({nearest, tree, path});
}

TravelBound penUpLowerBound(const std::vector<Polyline>& lines, double upper) {
    std::vector<Port> ports;
    std::vector<std::size_t> first;
    for (const Polyline& line : lines) {
        const auto& q = line.points;
        if (q.empty()) continue;
        const std::size_t m = first.size();
        first.push_back(ports.size());
        if (q.size() == 1)
            ports.push_back({q[0], q[0], m});
        else if (line.closed)
            for (std::size_t i = 0; i < q.size(); ++i) ports.push_back({q[i], q[(i + 1) % q.size()], m});
        else
            ports.push_back({q.front(), q.front(), m}), ports.push_back({q.back(), q.back(), m});
    }
    const std::size_t n = first.size();
    first.push_back(ports.size());
    TravelBound bound;
    if (n == 0) return bound;

    // From the origin: exact.
    std::vector<double> origin(n, kInf);
    std::vector<Box> box(n);
    for (std::size_t m = 0; m < n; ++m) {
        box[m] = boxOf(ports[first[m]]);
        for (std::size_t i = first[m]; i < first[m + 1]; ++i) {
            origin[m] =
                std::min(origin[m], static_cast<double>(pointSegment(PagePoint{}, ports[i].a, ports[i].b)));
            bg::expand(box[m], boxOf(ports[i]));
        }
    }
    if (n == 1) {
        bound.nearest = bound.tree = bound.path = origin[0];
        return bound;
    }

    // Between lines: every pair of ports within a line's reach is measured, so a pair of
    // lines nearer than the larger of their reaches has its exact distance; any other pair
    // is at least that reach apart, and at least as far as their boxes.
    std::vector<std::pair<Box, std::size_t>> boxes;
    boxes.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) boxes.emplace_back(boxOf(ports[i]), i);
    const bgi::rtree<std::pair<Box, std::size_t>, bgi::rstar<16>> index(boxes.begin(), boxes.end());
    std::vector<double> found(n * n, kInf);
    std::vector<double> reach(n, kReach);
    std::vector<std::pair<Box, std::size_t>> near;
    const auto search = [&](std::size_t m) {
        const double r = reach[m];
        for (std::size_t i = first[m]; i < first[m + 1]; ++i) {
            const Box b = boxOf(ports[i]);
            const Box around{{b.min_corner().x - r, b.min_corner().y - r},
                             {b.max_corner().x + r, b.max_corner().y + r}};
            near.clear();
            index.query(bgi::intersects(around), std::back_inserter(near));
            for (const auto& [unused, j] : near) {
                const std::size_t other = ports[j].line;
                if (other == m) continue;
                const double d = portDistance(ports[i], ports[j]);
                if (d < found[m * n + other]) found[m * n + other] = found[other * n + m] = d;
            }
        }
    };
    for (std::size_t m = 0; m < n; ++m) search(m);
    for (std::size_t m = 0; m < n; ++m) {
        const auto inReach = [&] {
            for (std::size_t o = 0; o < n; ++o)
                if (found[m * n + o] <= reach[m]) return true;
            return false;
        };
        while (!inReach() && reach[m] < kFarthest) {
            reach[m] *= 4;
            search(m);
        }
    }

    // Node 0 the origin, node m + 1 line m.
    const std::size_t nodes = n + 1;
    std::vector<double> w(nodes * nodes, 0);
    for (std::size_t m = 0; m < n; ++m) w[m + 1] = w[(m + 1) * nodes] = origin[m];
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) {
            if (a == b) continue;
            const double r = std::max(reach[a], reach[b]);
            const double f = found[a * n + b];
            w[(a + 1) * nodes + b + 1] = f <= r ? f : std::max(r, boxDistance(box[a], box[b]));
        }

    std::vector<double> nearest(n, kInf);
    double sum = 0, firstTerm = kInf;
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = 0; b < n; ++b)
            if (a != b) nearest[a] = std::min(nearest[a], w[(a + 1) * nodes + b + 1]);
        sum += nearest[a];
    }
    for (std::size_t a = 0; a < n; ++a) firstTerm = std::min(firstTerm, origin[a] - nearest[a]);
    bound.nearest = sum + firstTerm;
    heldKarp(w, nodes, upper, bound);
    return bound;
}

}  // namespace quill

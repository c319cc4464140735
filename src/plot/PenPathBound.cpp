#include "plot/PenPathBound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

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
// At most this many lines chosen apart from each other.
constexpr std::size_t kChosen = 1500;
// Up to this many nodes, the origin's included, the least path is found exactly.
constexpr std::size_t kExactPath = 14;
constexpr std::size_t kStarts = 32;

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
// The least path from node 0 through all the nodes, exactly (Held and Karp's dynamic
// programme over the sets of nodes visited).
double leastPath(const std::vector<double>& w, std::size_t n) {
    const std::size_t m = n - 1;  // the nodes but 0
    std::vector<double> cost((std::size_t{1} << m) * m, kInf);
    for (std::size_t j = 0; j < m; ++j) cost[(std::size_t{1} << j) * m + j] = w[j + 1];
    for (std::size_t set = 1; set < (std::size_t{1} << m); ++set)
        for (std::size_t j = 0; j < m; ++j) {
            const double c = cost[set * m + j];
            if (!(c < kInf)) continue;
            for (std::size_t k = 0; k < m; ++k) {
                if (set & (std::size_t{1} << k)) continue;
                double& next = cost[(set | (std::size_t{1} << k)) * m + k];
                next = std::min(next, c + w[(j + 1) * n + k + 1]);
            }
        }
    const std::size_t all = (std::size_t{1} << m) - 1;
    return *std::min_element(cost.begin() + static_cast<std::ptrdiff_t>(all * m), cost.end());
}

// Gives the tree's bound and the best found.
std::pair<double, double> heldKarp(const std::vector<double>& w, std::size_t n, double upper) {
    double tree = 0, best = 0;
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
        if (round == 0) tree = best = value;
        if (value > best) {
            best = value;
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
    return {tree, best};
}

// The least over a closed line's outline of the distances from a point of it to its nearest
// and second nearest other lines (d1 + d2), from below: each piece of the outline is at least
// its own distances from the other lines, so the least of those over pieces that cover the
// outline bounds it; the piece with the least is halved until its bound is within a hair of
// the value at its middle.
class PairReach {
public:
    PairReach(const std::vector<Port>& ports,
              const bgi::rtree<std::pair<Box, std::size_t>, bgi::rstar<16>>& index)
        : ports_(ports), index_(index) {}

    // The two least distances (each to another line than `self`) from the piece s, each at
    // most r: a line not within r is farther than r.
    std::pair<double, double> nearestTwo(const Port& s, std::size_t self, double r) {
        const Box b{{std::min(s.a.x, s.b.x) - r, std::min(s.a.y, s.b.y) - r},
                    {std::max(s.a.x, s.b.x) + r, std::max(s.a.y, s.b.y) + r}};
        near_.clear();
        index_.query(bgi::intersects(b), std::back_inserter(near_));
        double d1 = r, d2 = r;
        std::size_t line1 = self;
        for (const auto& [unused, j] : near_) {
            const std::size_t other = ports_[j].line;
            if (other == self) continue;
            const double d = portDistance(s, ports_[j]);
            if (d < d1) {
                if (other != line1) d2 = d1;
                d1 = d, line1 = other;
            } else if (d < d2 && other != line1) {
                d2 = d;
            }
        }
        return {d1, d2};
    }

    double leastPair(std::size_t m, std::size_t begin, std::size_t end, double r) {
        struct Piece {
            double low;
            Port port;
        };
        const auto later = [](const Piece& x, const Piece& y) { return x.low > y.low; };
        std::vector<Piece> heap;
        const auto push = [&](const Port& s) {
            const auto [d1, d2] = nearestTwo(s, m, r);
            heap.push_back({d1 + d2, s});
            std::push_heap(heap.begin(), heap.end(), later);
        };
        for (std::size_t i = begin; i < end; ++i) push(ports_[i]);
        while (true) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const Piece piece = heap.back();
            heap.pop_back();
            const Port& s = piece.port;
            const PagePoint mid{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
            const auto [d1, d2] = nearestTwo(Port{mid, mid, m}, m, r);
            if (d1 + d2 - piece.low <= kSlack || distance(s.a, s.b) <= kShortest) return piece.low;
            push(Port{s.a, mid, m});
            push(Port{mid, s.b, m});
        }
    }

private:
    static constexpr double kSlack = 0.005, kShortest = 0.005;
    const std::vector<Port>& ports_;
    const bgi::rtree<std::pair<Box, std::size_t>, bgi::rstar<16>>& index_;
    std::vector<std::pair<Box, std::size_t>> near_;
};

}  // namespace

double TravelBound::best() const {
    return std::max({nearest, tree, path, pairs, apart});
}

TravelBound penUpLowerBound(const std::vector<Polyline>& lines, double upper) {
    std::vector<Port> ports;
    std::vector<std::size_t> first;
    std::vector<char> ends;  // an open line of two ends or more
    for (const Polyline& line : lines) {
        const auto& q = line.points;
        if (q.empty()) continue;
        const std::size_t m = first.size();
        first.push_back(ports.size());
        ends.push_back(!line.closed && q.size() > 1 ? 1 : 0);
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
    std::tie(bound.tree, bound.path) = heldKarp(w, nodes, upper);

    // Lines chosen apart: every open line, and in the order given each closed line at least
    // `apart` from those chosen before; the least distances between the chosen, exactly.
    const auto exact = [&](std::size_t a, std::size_t b) {
        const double f = found[a * n + b];
        if (f <= std::max(reach[a], reach[b])) return f;
        double best = kInf;
        for (std::size_t i = first[a]; i < first[a + 1]; ++i) {
            const Box bi = boxOf(ports[i]);
            if (boxDistance(bi, box[b]) >= best) continue;
            for (std::size_t j = first[b]; j < first[b + 1]; ++j)
                if (boxDistance(bi, boxOf(ports[j])) < best)
                    best = std::min(best, portDistance(ports[i], ports[j]));
        }
        return best;
    };
    // Several choices: from each eighth of the order, forwards and backwards, at distances
    // apart from 0.5 mm to 64 mm; each gives a bound, the largest is kept.
    std::vector<double> known(n * n, -1);
    const auto between = [&](std::size_t a, std::size_t b) {
        double& d = known[a * n + b];
        if (d < 0) d = known[b * n + a] = exact(a, b);
        return d;
    };
    std::vector<std::size_t> chosen;
    std::set<std::vector<std::size_t>> tried;
    // 0.5 mm to 64 mm in steps of a square root of two.
    for (int step = 0; step <= 14; ++step)
        for (std::size_t start = 0; start < kStarts; ++start)
            for (const bool backwards : {false, true}) {
                const double apart = 0.5 * std::pow(std::sqrt(2.0), step);
                chosen.clear();
                for (std::size_t i = 0; i < n && chosen.size() <= kChosen; ++i) {
                    const std::size_t k = (start * n / kStarts + i) % n;
                    const std::size_t m = backwards ? n - 1 - k : k;
                    bool far = true;
                    if (!ends[m])
                        for (const std::size_t c : chosen)
                            if (w[(m + 1) * nodes + c + 1] < apart) far = false;
                    if (far) chosen.push_back(m);
                }
                if (chosen.size() > kChosen || chosen.size() == n) continue;
                std::sort(chosen.begin(), chosen.end());
                if (!tried.insert(chosen).second) continue;
                const std::size_t k = chosen.size() + 1;
                std::vector<double> sub(k * k, 0);
                for (std::size_t i = 0; i < chosen.size(); ++i) {
                    sub[i + 1] = sub[(i + 1) * k] = origin[chosen[i]];
                    for (std::size_t j = 0; j < i; ++j)
                        sub[(i + 1) * k + j + 1] = sub[(j + 1) * k + i + 1] = between(chosen[i], chosen[j]);
                }
                bound.apart = std::max(bound.apart,
                                       k <= kExactPath ? leastPath(sub, k) : heldKarp(sub, k, upper).second);
            }

    // Each line's least way in and on as a middle line, first (with the first way in twice)
    // and last (way in only), each role's least change from the middle.
    PairReach pairs(ports, index);
    double sum2 = 0, firstChange = kInf, lastChange = kInf;
    for (std::size_t m = 0; m < n; ++m) {
        const double r = std::max(kReach, reach[m]);
        double middle = 0, first2 = 0;
        if (ends[m]) {
            // Entered at one end, left at the other.
            const Port& a = ports[first[m]];
            const Port& b = ports[first[m] + 1];
            const double da = pairs.nearestTwo(a, m, r).first, db = pairs.nearestTwo(b, m, r).first;
            middle = da + db;
            first2 = std::min(distance(PagePoint{}, a.a) + db, distance(PagePoint{}, b.a) + da);
        } else {
            middle = pairs.leastPair(m, first[m], first[m + 1], r);
            first2 = origin[m] + nearest[m];
        }
        sum2 += middle;
        firstChange = std::min(firstChange, first2 + origin[m] - middle);
        lastChange = std::min(lastChange, nearest[m] - middle);
    }
    bound.pairs = (sum2 + firstChange + lastChange) / 2;
    return bound;
}

}  // namespace quill

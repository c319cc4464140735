#include "plot/PenPath.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "plot/BoostGeometry.h"

namespace quill {
namespace {

using namespace plotgeometry;
using LD = long double;

// Below this a change of travel (mm) is rounding, not a gain: no move is made for it, so the
// passes end.
constexpr double kGain = 1e-9;

// The reach of a tolerance, a hair inside it, so that a distance computed a rounding above
// the tolerance still counts as beyond it.
double within(double tolerance) {
    return tolerance * (1 - 1e-9);
}

// The distance from p to the segment from a to b.
LD segmentDistance(const PagePoint& p, const PagePoint& a, const PagePoint& b) {
    const LD dx = LD(b.x) - a.x, dy = LD(b.y) - a.y;
    const LD px = LD(p.x) - a.x, py = LD(p.y) - a.y;
    const LD length2 = dx * dx + dy * dy;
    LD t = length2 > 0 ? (px * dx + py * dy) / length2 : 0;
    t = std::clamp(t, LD(0), LD(1));
    const LD ex = px - t * dx, ey = py - t * dy;
    return std::sqrt(ex * ex + ey * ey);
}

PagePoint pointOf(const IndexedPoint& p) {
    return {p.x, p.y};
}

}  // namespace

Polyline simplifyLine(const Polyline& line, double tolerance) {
    const std::size_t n = line.points.size();
    if (n == 0) return {};
    // A closed line is simplified as the open line back to its first point, which it keeps.
    const auto original = [&](std::size_t i) -> const PagePoint& { return line.points[i == n ? 0 : i]; };
    IndexedLine in;
    for (std::size_t i = 0; i < n; ++i) in.push_back({line.points[i].x, line.points[i].y, i});
    if (line.closed && n >= 2) in.push_back({line.points[0].x, line.points[0].y, n});
    IndexedLine dp;
    bg::simplify(in, dp, within(tolerance));

    // A segment shorter than the tolerance loses a point where the points it stood for are
    // all still within reach of the segment that replaces it.
    const LD reach = within(tolerance);
    std::vector<IndexedPoint> kept{dp.front()};
    for (std::size_t k = 1; k + 1 < dp.size(); ++k) {
        const IndexedPoint& c = dp[k];
        const IndexedPoint& next = dp[k + 1];
        const IndexedPoint& prev = kept.back();
        const bool short_ = distance(pointOf(prev), pointOf(c)) < tolerance ||
                            distance(pointOf(c), pointOf(next)) < tolerance;
        bool covered = short_;
        for (std::size_t i = prev.index + 1; covered && i < next.index; ++i)
            covered = segmentDistance(original(i), pointOf(prev), pointOf(next)) <= reach;
        if (!covered) kept.push_back(c);
    }
    if (dp.size() >= 2) kept.push_back(dp.back());

    Polyline out;
    out.closed = line.closed;
    for (const IndexedPoint& p : kept) out.points.push_back(pointOf(p));
    if (line.closed && out.points.size() >= 2 && kept.back().index == n) out.points.pop_back();
    if (penDownLength(out) < tolerance) return {};
    return out;
}

std::vector<Polyline> simplifyLines(const std::vector<Polyline>& lines, double tolerance) {
    std::vector<Polyline> out;
    out.reserve(lines.size());
    for (const Polyline& line : lines) {
        Polyline simple = simplifyLine(line, tolerance);
        if (!simple.points.empty()) out.push_back(std::move(simple));
    }
    return out;
}

std::vector<Polyline> joinLines(const std::vector<Polyline>& lines, double tolerance) {
    // Each open line's two ends: entry 2i its first point, 2i + 1 its last.
    std::vector<Entry> ends;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].closed || lines[i].points.empty()) continue;
        ends.emplace_back(lines[i].points.front(), 2 * i);
        ends.emplace_back(lines[i].points.back(), 2 * i + 1);
    }
    Index index(ends.begin(), ends.end());
    std::vector<char> free(lines.size(), 1);
    const auto take = [&](std::size_t i) {
        free[i] = 0;
        index.remove(Entry{lines[i].points.front(), 2 * i});
        index.remove(Entry{lines[i].points.back(), 2 * i + 1});
    };
    // The free end nearest p within the tolerance.
    const auto nearestEnd = [&](const PagePoint& p) -> std::optional<std::size_t> {
        std::vector<Entry> found;
        index.query(bgi::nearest(p, 1), std::back_inserter(found));
        if (found.empty() || distance(found[0].first, p) > tolerance) return std::nullopt;
        return found[0].second;
    };

    std::vector<Polyline> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Polyline& line = lines[i];
        if (line.points.empty()) continue;
        if (line.closed) {
            out.push_back(line);
            continue;
        }
        if (!free[i]) continue;
        take(i);
        std::deque<PagePoint> chain(line.points.begin(), line.points.end());
        while (const auto end = nearestEnd(chain.back())) {
            const std::vector<PagePoint>& next = lines[*end / 2].points;
            take(*end / 2);
            // Met at its first point: drawn forwards; at its last: backwards.
            const auto add = [&](const PagePoint& p) {
                if (!(p == chain.back())) chain.push_back(p);
            };
            if (*end % 2 == 0)
                std::for_each(next.begin(), next.end(), add);
            else
                std::for_each(next.rbegin(), next.rend(), add);
        }
        while (const auto end = nearestEnd(chain.front())) {
            const std::vector<PagePoint>& next = lines[*end / 2].points;
            take(*end / 2);
            const auto add = [&](const PagePoint& p) {
                if (!(p == chain.front())) chain.push_front(p);
            };
            // Met at its last point: it comes before the chain as it is; at its first: turned.
            if (*end % 2 == 1)
                std::for_each(next.rbegin(), next.rend(), add);
            else
                std::for_each(next.begin(), next.end(), add);
        }
        Polyline joined{std::vector<PagePoint>(chain.begin(), chain.end()), false};
        if (joined.points.size() >= 3 && distance(joined.points.front(), joined.points.back()) <= tolerance) {
            joined.closed = true;
            if (joined.points.front() == joined.points.back()) joined.points.pop_back();
        }
        out.push_back(std::move(joined));
    }
    return out;
}

double penUpLength(const std::vector<Polyline>& lines) {
    double length = 0;
    PagePoint pen;
    for (const Polyline& line : lines) {
        if (line.points.empty()) continue;
        length += distance(pen, line.points.front());
        pen = exitPoint(line);
    }
    return length;
}

namespace {

// An order of the lines: which comes when, which open lines are drawn backwards, and where
// each closed line is entered.
class Tour {
public:
    explicit Tour(const std::vector<Polyline>& lines) : all_(&lines) {
        reversed_.assign(lines.size(), 0);
        start_.assign(lines.size(), 0);
        pos_.assign(lines.size(), 0);
    }

    void place(const std::vector<std::size_t>& order) {
        order_ = order;
        for (std::size_t p = 0; p < order_.size(); ++p) pos_[order_[p]] = p;
    }
    std::size_t size() const { return order_.size(); }
    std::size_t at(std::size_t p) const { return order_[p]; }
    std::size_t position(std::size_t line) const { return pos_[line]; }
    bool closed(std::size_t m) const { return (*all_)[m].closed; }

    const PagePoint& entry(std::size_t m) const {
        const auto& pts = (*all_)[m].points;
        if ((*all_)[m].closed) return pts[start_[m]];
        return reversed_[m] ? pts.back() : pts.front();
    }
    const PagePoint& exit(std::size_t m) const {
        const auto& pts = (*all_)[m].points;
        if ((*all_)[m].closed) return pts[start_[m]];
        return reversed_[m] ? pts.front() : pts.back();
    }
    // The node of a line's end: 2m its first point (a closed line's entry), 2m + 1 its last.
    std::size_t entryNode(std::size_t m) const {
        return 2 * m + (!(*all_)[m].closed && reversed_[m] ? 1 : 0);
    }
    std::size_t exitNode(std::size_t m) const {
        return (*all_)[m].closed ? 2 * m : 2 * m + (reversed_[m] ? 0 : 1);
    }
    const PagePoint& nodePoint(std::size_t node) const {
        const std::size_t m = node / 2;
        if ((*all_)[m].closed) return (*all_)[m].points[start_[m]];
        return node % 2 ? (*all_)[m].points.back() : (*all_)[m].points.front();
    }

    void setReversed(std::size_t m, bool r) { reversed_[m] = r; }
    void setStart(std::size_t m, std::size_t v) { start_[m] = v; }
    std::size_t start(std::size_t m) const { return start_[m]; }

    // The exit before position p (the origin before the first).
    PagePoint exitBefore(std::size_t p) const { return p == 0 ? PagePoint{} : exit(order_[p - 1]); }

    double travel() const {
        double length = 0;
        for (std::size_t p = 0; p < order_.size(); ++p) length += distance(exitBefore(p), entry(order_[p]));
        return length;
    }

    // Draws positions p .. q - 1 in the opposite order, each open line turned round.
    void reverse(std::size_t p, std::size_t q) {
        std::reverse(order_.begin() + static_cast<std::ptrdiff_t>(p),
                     order_.begin() + static_cast<std::ptrdiff_t>(q));
        for (std::size_t k = p; k < q; ++k) {
            const std::size_t m = order_[k];
            pos_[m] = k;
            if (!(*all_)[m].closed) reversed_[m] = !reversed_[m];
        }
    }

    std::vector<Polyline> lines() const {
        std::vector<Polyline> out;
        out.reserve(order_.size());
        for (const std::size_t m : order_) {
            Polyline line = (*all_)[m];
            if (line.closed)
                std::rotate(line.points.begin(), line.points.begin() + static_cast<std::ptrdiff_t>(start_[m]),
                            line.points.end());
            else if (reversed_[m])
                std::reverse(line.points.begin(), line.points.end());
            out.push_back(std::move(line));
        }
        return out;
    }

    std::size_t lineCount() const { return all_->size(); }

private:
    const std::vector<Polyline>* all_;
    std::vector<std::size_t> order_;
    std::vector<char> reversed_;
    std::vector<std::size_t> start_;
    std::vector<std::size_t> pos_;
};

// Greedy nearest neighbour from the origin. Every vertex of a closed line and both ends of an
// open one are in the index; lines drawn are passed over by the query, and the index is
// built anew from the lines left once they are outnumbered.
void greedyOrder(Tour& tour, const std::vector<Polyline>& lines, const std::vector<std::size_t>& todo) {
    struct Door {
        std::size_t line, vertex;
    };
    std::vector<Door> doors;
    std::vector<std::size_t> doorsOf(lines.size(), 0);
    for (const std::size_t m : todo) {
        const std::size_t n = lines[m].points.size();
        if (lines[m].closed) {
            for (std::size_t v = 0; v < n; ++v) doors.push_back({m, v});
            doorsOf[m] = n;
        } else {
            doors.push_back({m, 0});
            doorsOf[m] = 1;
            if (n > 1) doors.push_back({m, n - 1}), doorsOf[m] = 2;
        }
    }
    std::vector<char> drawn(lines.size(), 0);
    const auto build = [&] {
        std::vector<Entry> live;
        for (std::size_t d = 0; d < doors.size(); ++d)
            if (!drawn[doors[d].line]) live.emplace_back(lines[doors[d].line].points[doors[d].vertex], d);
        return Index(live.begin(), live.end());
    };
    Index index = build();
    std::size_t live = doors.size(), dead = 0;
    std::vector<std::size_t> order;
    order.reserve(todo.size());
    PagePoint pen;
    std::vector<Entry> found;
    for (std::size_t k = 0; k < todo.size(); ++k) {
        if (dead > live) {
            index = build();
            dead = 0;
        }
        found.clear();
        index.query(bgi::nearest(pen, 1) &&
                        bgi::satisfies([&](const Entry& e) { return !drawn[doors[e.second].line]; }),
                    std::back_inserter(found));
        const Door door = doors[found.at(0).second];
        const std::size_t m = door.line;
        if (lines[m].closed)
            tour.setStart(m, door.vertex);
        else
            tour.setReversed(m, door.vertex != 0);
        drawn[m] = 1;
        dead += doorsOf[m];
        live -= doorsOf[m];
        order.push_back(m);
        pen = tour.exit(m);
    }
    tour.place(order);
}

// 2-opt on the order with a fixed start (the origin) and a free end: reversing positions p to
// q - 1 trades the moves into p and into q for a move from before p to the exit of q - 1 and
// one from the entry of p to the entry of q. Candidates come from the nearest line ends.
class TwoOpt {
public:
    static constexpr std::size_t kNeighbours = 8;

    explicit TwoOpt(Tour& tour) : tour_(tour) {}

    bool pass() {
        findNeighbours();
        bool improved = false;
        const std::size_t n = tour_.size();
        for (std::size_t p = 0; p < n; ++p) {
            best_ = kGain;
            bestP_ = bestQ_ = 0;
            const std::vector<std::size_t>& nearA =
                p == 0 ? originNeighbours_ : neighbours_[tour_.exitNode(tour_.at(p - 1))];
            for (const std::size_t c : nearA) {
                const std::size_t m = c / 2, j = tour_.position(m);
                if (tour_.exitNode(m) != c) continue;
                if (j >= p)
                    consider(p, j + 1);
                else if (j + 1 < p)
                    consider(j + 1, p);
            }
            for (const std::size_t c : neighbours_[tour_.entryNode(tour_.at(p))]) {
                const std::size_t m = c / 2, j = tour_.position(m);
                if (tour_.entryNode(m) != c) continue;
                if (j > p)
                    consider(p, j);
                else if (j < p)
                    consider(j, p);
            }
            consider(p, n);
            if (bestQ_ > bestP_) {
                tour_.reverse(bestP_, bestQ_);
                improved = true;
            }
        }
        return improved;
    }

private:
    double gain(std::size_t p, std::size_t q) const {
        const std::size_t n = tour_.size();
        const PagePoint a = tour_.exitBefore(p);
        const PagePoint& b = tour_.entry(tour_.at(p));
        const PagePoint& xq = tour_.exit(tour_.at(q - 1));
        double removed = distance(a, b), added = distance(a, xq);
        if (q < n) {
            const PagePoint& eq = tour_.entry(tour_.at(q));
            removed += distance(xq, eq);
            added += distance(b, eq);
        }
        return removed - added;
    }

    void consider(std::size_t p, std::size_t q) {
        const double g = gain(p, q);
        if (g > best_) best_ = g, bestP_ = p, bestQ_ = q;
    }

    void findNeighbours() {
        const std::size_t n = tour_.size();
        std::vector<Entry> nodes;
        for (std::size_t p = 0; p < n; ++p) {
            const std::size_t m = tour_.at(p);
            nodes.emplace_back(tour_.nodePoint(2 * m), 2 * m);
            if (!tour_.closed(m)) nodes.emplace_back(tour_.nodePoint(2 * m + 1), 2 * m + 1);
        }
        const Index index(nodes.begin(), nodes.end());
        neighbours_.assign(2 * tour_.lineCount(), {});
        std::vector<Entry> found;
        const auto nearest = [&](const PagePoint& at, std::size_t self, std::vector<std::size_t>& into) {
            found.clear();
            index.query(bgi::nearest(at, kNeighbours + 2), std::back_inserter(found));
            // By distance, then node, so that the candidates come in one order everywhere.
            std::sort(found.begin(), found.end(), [&](const Entry& x, const Entry& y) {
                const double dx = distance(x.first, at), dy = distance(y.first, at);
                return dx != dy ? dx < dy : x.second < y.second;
            });
            into.clear();
            for (const Entry& e : found)
                if (e.second / 2 != self && into.size() < kNeighbours) into.push_back(e.second);
        };
        for (const Entry& node : nodes) nearest(node.first, node.second / 2, neighbours_[node.second]);
        nearest(PagePoint{}, static_cast<std::size_t>(-1), originNeighbours_);
    }

    Tour& tour_;
    std::vector<std::vector<std::size_t>> neighbours_;
    std::vector<std::size_t> originNeighbours_;
    double best_ = 0;
    std::size_t bestP_ = 0, bestQ_ = 0;
};

// Enters each closed line at the vertex that makes the way in and the way on to the next
// line shortest.
bool chooseStarts(Tour& tour, const std::vector<Polyline>& lines) {
    bool improved = false;
    const std::size_t n = tour.size();
    for (std::size_t p = 0; p < n; ++p) {
        const std::size_t m = tour.at(p);
        if (!lines[m].closed) continue;
        const PagePoint a = tour.exitBefore(p);
        const bool last = p + 1 == n;
        const PagePoint next = last ? PagePoint{} : tour.entry(tour.at(p + 1));
        const auto cost = [&](const PagePoint& v) {
            return distance(a, v) + (last ? 0.0 : distance(v, next));
        };
        const auto& pts = lines[m].points;
        std::size_t best = tour.start(m);
        double bestCost = cost(pts[best]);
        const double now = bestCost;
        for (std::size_t v = 0; v < pts.size(); ++v) {
            const double c = cost(pts[v]);
            if (c < bestCost) best = v, bestCost = c;
        }
        if (now - bestCost > kGain) {
            tour.setStart(m, best);
            improved = true;
        }
    }
    return improved;
}

}  // namespace

std::vector<Polyline> orderLines(const std::vector<Polyline>& lines, int passes) {
    std::vector<std::size_t> todo;
    for (std::size_t m = 0; m < lines.size(); ++m)
        if (!lines[m].points.empty()) todo.push_back(m);
    Tour given(lines);
    given.place(todo);
    Tour tour(lines);
    greedyOrder(tour, lines, todo);
    // The order given is the one to beat: improve it instead where the greedy one is longer.
    if (tour.travel() > given.travel()) tour = given;
    TwoOpt improve(tour);
    for (int pass = 0; pass < passes; ++pass) {
        const bool moved = improve.pass();
        const bool turned = chooseStarts(tour, lines);
        if (!moved && !turned) break;
    }
    return tour.lines();
}

}  // namespace quill

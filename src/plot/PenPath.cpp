#include "plot/PenPath.h"

#include <algorithm>
#include <cstdint>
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
// each closed line is entered: at a vertex, or at a point of one of its segments, which
// then becomes a vertex (the line drawn stays the same).
class Tour {
public:
    explicit Tour(const std::vector<Polyline>& lines) : all_(&lines) {
        reversed_.assign(lines.size(), 0);
        start_.assign(lines.size(), 0);
        along_.assign(lines.size(), 0);
        port_.resize(lines.size());
        for (std::size_t m = 0; m < lines.size(); ++m)
            if (!lines[m].points.empty()) port_[m] = lines[m].points.front();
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
        if ((*all_)[m].closed) return port_[m];
        return reversed_[m] ? pts.back() : pts.front();
    }
    const PagePoint& exit(std::size_t m) const {
        const auto& pts = (*all_)[m].points;
        if ((*all_)[m].closed) return port_[m];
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
        if ((*all_)[m].closed) return port_[m];
        return node % 2 ? (*all_)[m].points.back() : (*all_)[m].points.front();
    }

    void setReversed(std::size_t m, bool r) { reversed_[m] = r ? 1 : 0; }
    // Enters closed line m at vertex v.
    void setStart(std::size_t m, std::size_t v) {
        start_[m] = v;
        along_[m] = 0;
        port_[m] = (*all_)[m].points[v];
    }
    // Enters it at the point a fraction t (0 < t < 1) of the way along the segment from
    // vertex v to the next.
    void setPort(std::size_t m, std::size_t v, double t, const PagePoint& point) {
        start_[m] = v;
        along_[m] = t;
        port_[m] = point;
    }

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
            if (!(*all_)[m].closed) reversed_[m] = reversed_[m] ? 0 : 1;
        }
    }

    std::vector<Polyline> lines() const {
        std::vector<Polyline> out;
        out.reserve(order_.size());
        for (const std::size_t m : order_) {
            Polyline line = (*all_)[m];
            if (line.closed && along_[m] > 0) {
                // From the entry point on to the segment's end, round, and back to it.
                const auto after = static_cast<std::ptrdiff_t>((start_[m] + 1) % line.points.size());
                std::rotate(line.points.begin(), line.points.begin() + after, line.points.end());
                line.points.insert(line.points.begin(), port_[m]);
            } else if (line.closed) {
                std::rotate(line.points.begin(), line.points.begin() + static_cast<std::ptrdiff_t>(start_[m]),
                            line.points.end());
            } else if (reversed_[m]) {
                std::reverse(line.points.begin(), line.points.end());
            }
            out.push_back(std::move(line));
        }
        return out;
    }

    std::size_t lineCount() const { return all_->size(); }

    // Takes positions p .. p + count - 1 out and puts them back before what stood at q
    // (q outside the stretch; q == size() puts them last), turned round if asked.
    void moveStretch(std::size_t p, std::size_t count, std::size_t q, bool turn) {
        const auto at = [&](std::size_t k) { return order_.begin() + static_cast<std::ptrdiff_t>(k); };
        if (turn) reverse(p, p + count);
        std::size_t low = 0, high = 0;
        if (q < p) {
            std::rotate(at(q), at(p), at(p + count));
            low = q, high = p + count;
        } else {
            std::rotate(at(p), at(p + count), at(q));
            low = p, high = q;
        }
        for (std::size_t k = low; k < high; ++k) pos_[order_[k]] = k;
    }

private:
    const std::vector<Polyline>* all_;
    std::vector<std::size_t> order_;
    std::vector<char> reversed_;
    std::vector<std::size_t> start_;
    std::vector<double> along_;
    std::vector<PagePoint> port_;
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

public:
    const std::vector<std::vector<std::size_t>>& neighbours() const { return neighbours_; }
    const std::vector<std::size_t>& originNeighbours() const { return originNeighbours_; }

private:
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

// Or-opt: a stretch of one to five lines taken out and put back elsewhere, drawn the same
// way or turned round (which leaves the travel within it as it was), where that shortens the
// travel most. The places tried are beside the lines whose ends are nearest the stretch's
// two ends, from 2-opt's lists.
class OrOpt {
public:
    static constexpr std::size_t kLongest = 5;

    explicit OrOpt(Tour& tour) : tour_(tour) {}

    bool pass(const std::vector<std::vector<std::size_t>>& neighbours) {
        bool improved = false;
        for (std::size_t p = 0; p < tour_.size(); ++p) {
            best_ = kGain;
            found_ = false;
            for (std::size_t count = 1; count <= kLongest && p + count <= tour_.size(); ++count) {
                const std::size_t first = tour_.at(p), last = tour_.at(p + count - 1);
                for (const std::size_t node : {tour_.entryNode(first), tour_.exitNode(last)})
                    for (const std::size_t c : neighbours[node]) {
                        const std::size_t j = tour_.position(c / 2);
                        consider(p, count, j);
                        consider(p, count, j + 1);
                    }
                consider(p, count, tour_.size());
            }
            if (found_) {
                tour_.moveStretch(bestP_, bestCount_, bestQ_, bestTurn_);
                improved = true;
            }
        }
        return improved;
    }

private:
    void consider(std::size_t p, std::size_t count, std::size_t q) {
        if (q >= p && q <= p + count) return;
        const std::size_t n = tour_.size();
        const PagePoint a = tour_.exitBefore(p);
        const PagePoint& in = tour_.entry(tour_.at(p));
        const PagePoint& out = tour_.exit(tour_.at(p + count - 1));
        double removed = distance(a, in);
        if (p + count < n) {
            const PagePoint& b = tour_.entry(tour_.at(p + count));
            removed += distance(out, b) - distance(a, b);
        }
        const PagePoint x = tour_.exitBefore(q);
        for (const bool turn : {false, true}) {
            const PagePoint& enter = turn ? out : in;
            const PagePoint& leave = turn ? in : out;
            double added = distance(x, enter);
            if (q < n) {
                const PagePoint& y = tour_.entry(tour_.at(q));
                added += distance(leave, y) - distance(x, y);
            }
            const double gain = removed - added;
            if (gain > best_) {
                best_ = gain;
                found_ = true;
                bestP_ = p, bestCount_ = count, bestQ_ = q, bestTurn_ = turn;
            }
        }
    }

    Tour& tour_;
    double best_ = 0;
    bool found_ = false, bestTurn_ = false;
    std::size_t bestP_ = 0, bestCount_ = 0, bestQ_ = 0;
};

// The point of the segment from p to p + d where the way in from a and on to b is shortest
// (b absent: the point nearest a): |a - x| + |x - b| is convex along the segment, least where
// the straight way from a to b, or to b mirrored in the segment's line, crosses it.
struct SegmentPoint {
    double t = 0;
    PagePoint point;
    double cost = 0;
};
SegmentPoint bestOnSegment(const PagePoint& p, const PagePoint& d, const PagePoint& a, const PagePoint* b) {
    const auto cost = [&](double t) {
        const PagePoint x{p.x + t * d.x, p.y + t * d.y};
        return SegmentPoint{t, x, distance(a, x) + (b ? distance(x, *b) : 0.0)};
    };
    const double length2 = d.x * d.x + d.y * d.y;
    SegmentPoint best = cost(0);
    if (!(length2 > 0)) return best;
    const auto consider = [&](double t) {
        if (!(t > 0)) return;
        const SegmentPoint c = cost(std::min(t, 1.0));
        if (c.cost < best.cost) best = c;
    };
    const auto projection = [&](const PagePoint& q) {
        return ((q.x - p.x) * d.x + (q.y - p.y) * d.y) / length2;
    };
    consider(1);
    consider(projection(a));
    if (b) {
        consider(projection(*b));
        // b mirrored when on a's side of the line, so that the straight way crosses it.
        const double sideA = d.x * (a.y - p.y) - d.y * (a.x - p.x);
        const double sideB = d.x * (b->y - p.y) - d.y * (b->x - p.x);
        PagePoint c = *b;
        if ((sideA > 0) == (sideB > 0)) {
            const double t = projection(*b);
            const PagePoint foot{p.x + t * d.x, p.y + t * d.y};
            c = {2 * foot.x - b->x, 2 * foot.y - b->y};
        }
        const PagePoint ac{c.x - a.x, c.y - a.y};
        const double across = d.x * ac.y - d.y * ac.x;
        if (across != 0) consider(((a.x - p.x) * ac.y - (a.y - p.y) * ac.x) / across);
    }
    return best;
}

// Enters each closed line at the point, vertex or not, that makes the way in and the way on
// to the next line shortest.
bool choosePoints(Tour& tour, const std::vector<Polyline>& lines) {
    bool improved = false;
    const std::size_t n = tour.size();
    for (std::size_t p = 0; p < n; ++p) {
        const std::size_t m = tour.at(p);
        if (!lines[m].closed) continue;
        const PagePoint a = tour.exitBefore(p);
        const bool last = p + 1 == n;
        const PagePoint next = last ? PagePoint{} : tour.entry(tour.at(p + 1));
        const PagePoint* b = last ? nullptr : &next;
        const double now = distance(a, tour.entry(m)) + (last ? 0.0 : distance(tour.entry(m), next));
        const auto& pts = lines[m].points;
        std::size_t bestVertex = 0;
        SegmentPoint best;
        best.cost = now;
        bool found = false;
        for (std::size_t v = 0; v < pts.size(); ++v) {
            const PagePoint& q = pts[(v + 1) % pts.size()];
            const SegmentPoint c = bestOnSegment(pts[v], {q.x - pts[v].x, q.y - pts[v].y}, a, b);
            if (c.cost < best.cost) best = c, bestVertex = v, found = true;
        }
        if (!found || now - best.cost <= kGain) continue;
        if (best.t >= 1)
            tour.setStart(m, (bestVertex + 1) % pts.size());
        else if (best.t > 0)
            tour.setPort(m, bestVertex, best.t, best.point);
        else
            tour.setStart(m, bestVertex);
        improved = true;
    }
    return improved;
}

// For an order, where to enter each line so that the whole travel is least: a shortest path
// through the lines in turn, each a layer of states (a closed line's vertices, an open line's
// two directions), by dynamic programming. Between two large layers every pair would cost
// too much; there each state looks only at the predecessors that have come cheapest so far
// and at those nearest to it, which is where the best one lies but for rare cases. Applied
// only when it shortens the travel.
class PortChooser {
public:
    // Beyond this many pairs of states between two layers, the predecessors are narrowed.
    static constexpr std::size_t kAllPairs = std::size_t{1} << 17;
    static constexpr std::size_t kCheapest = 48;
    static constexpr std::size_t kNearest = 6;

    PortChooser(Tour& tour, const std::vector<Polyline>& lines) : tour_(tour), lines_(lines) {}

    // Besides the vertices, a closed line may be entered where it crosses the line before or
    // after it: two lines entered at their crossing need no move between them.
    void addCrossings() {
        extras_.assign(lines_.size(), {});
        for (std::size_t p = 0; p + 1 < tour_.size(); ++p) crossings(tour_.at(p), tour_.at(p + 1));
    }

    bool choose() {
        const std::size_t n = tour_.size();
        if (n == 0) return false;
        std::vector<std::size_t> offset(n + 1, 0);
        for (std::size_t p = 0; p < n; ++p) offset[p + 1] = offset[p] + states(tour_.at(p));
        std::vector<std::uint32_t> from(offset[n]);
        std::vector<double> cost(states(tour_.at(0)));
        for (std::size_t s = 0; s < cost.size(); ++s) cost[s] = distance(PagePoint{}, entry(tour_.at(0), s));
        for (std::size_t p = 1; p < n; ++p) {
            std::vector<double> next(states(tour_.at(p)));
            advance(tour_.at(p - 1), cost, tour_.at(p), next, &from[offset[p]]);
            cost = std::move(next);
        }
        std::size_t s = static_cast<std::size_t>(std::min_element(cost.begin(), cost.end()) - cost.begin());
        if (!(cost[s] < tour_.travel() - kGain)) return false;
        for (std::size_t p = n; p-- > 0;) {
            set(tour_.at(p), s);
            if (p > 0) s = from[offset[p] + s];
        }
        return true;
    }

private:
    // A point of a closed line's segment from vertex v, a fraction t (0 <= t < 1) along.
    struct Extra {
        std::size_t v = 0;
        double t = 0;
        PagePoint point;
    };

    std::size_t extraCount(std::size_t m) const { return extras_.empty() ? 0 : extras_[m].size(); }
    std::size_t states(std::size_t m) const {
        const Polyline& line = lines_[m];
        return line.closed ? line.points.size() + extraCount(m) : line.points.size() > 1 ? 2 : 1;
    }
    const PagePoint& entry(std::size_t m, std::size_t s) const {
        const Polyline& line = lines_[m];
        if (line.closed)
            return s < line.points.size() ? line.points[s] : extras_[m][s - line.points.size()].point;
        return s == 0 ? line.points.front() : line.points.back();
    }
    const PagePoint& exit(std::size_t m, std::size_t s) const {
        const Polyline& line = lines_[m];
        if (line.closed) return entry(m, s);
        return s == 0 ? line.points.back() : line.points.front();
    }
    void set(std::size_t m, std::size_t s) {
        const Polyline& line = lines_[m];
        if (!line.closed) {
            tour_.setReversed(m, s == 1);
        } else if (s < line.points.size()) {
            tour_.setStart(m, s);
        } else {
            const Extra& e = extras_[m][s - line.points.size()];
            if (e.t > 0)
                tour_.setPort(m, e.v, e.t, e.point);
            else
                tour_.setStart(m, e.v);
        }
    }

    // The points where closed lines a and b cross, each on its own segment. The segments are
    // taken in runs of kRun, and only runs whose boxes meet are compared segment by segment.
    void crossings(std::size_t a, std::size_t b) {
        const auto& pa = lines_[a].points;
        const auto& pb = lines_[b].points;
        if (!lines_[a].closed || !lines_[b].closed || pa.size() < 2 || pb.size() < 2) return;
        const std::vector<Box> ra = runs(pa), rb = runs(pb);
        for (std::size_t x = 0; x < ra.size(); ++x)
            for (std::size_t y = 0; y < rb.size(); ++y)
                if (!bg::disjoint(ra[x], rb[y])) crossRuns(a, x * kRun, b, y * kRun);
    }

    static constexpr std::size_t kRun = 8;

    // The boxes of the segments kRun by kRun, the closing one included.
    static std::vector<Box> runs(const std::vector<PagePoint>& q) {
        std::vector<Box> out;
        const std::size_t n = q.size();
        for (std::size_t i = 0; i < n; i += kRun) {
            Box box{q[i], q[i]};
            for (std::size_t k = i + 1; k <= std::min(i + kRun, n); ++k) bg::expand(box, q[k % n]);
            out.push_back(box);
        }
        return out;
    }

    void crossRuns(std::size_t a, std::size_t from, std::size_t b, std::size_t to) {
        const auto& pa = lines_[a].points;
        const auto& pb = lines_[b].points;
        const std::size_t na = pa.size(), nb = pb.size();
        for (std::size_t i = from; i < std::min(from + kRun, na); ++i) {
            const PagePoint& a0 = pa[i];
            const PagePoint& a1 = pa[(i + 1) % na];
            const double loX = std::min(a0.x, a1.x), hiX = std::max(a0.x, a1.x);
            const double loY = std::min(a0.y, a1.y), hiY = std::max(a0.y, a1.y);
            for (std::size_t j = to; j < std::min(to + kRun, nb); ++j) {
                const PagePoint& b0 = pb[j];
                const PagePoint& b1 = pb[(j + 1) % nb];
                if (std::max(b0.x, b1.x) < loX || std::min(b0.x, b1.x) > hiX || std::max(b0.y, b1.y) < loY ||
                    std::min(b0.y, b1.y) > hiY)
                    continue;
                const double dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
                const double across = dax * dby - day * dbx;
                if (across == 0) continue;
                const double ex = b0.x - a0.x, ey = b0.y - a0.y;
                const double t = (ex * dby - ey * dbx) / across, u = (ex * day - ey * dax) / across;
                if (!(t >= 0 && t < 1 && u >= 0 && u < 1)) continue;
                extras_[a].push_back({i, t, {a0.x + t * dax, a0.y + t * day}});
                extras_[b].push_back({j, u, {b0.x + u * dbx, b0.y + u * dby}});
            }
        }
    }

    // cost: the least travel to each state of line a; fills next for line b and the state of
    // a each came from.
    void advance(std::size_t a, const std::vector<double>& cost, std::size_t b, std::vector<double>& next,
                 std::uint32_t* from) {
        const std::size_t na = cost.size(), nb = next.size();
        xs_.resize(na);
        ys_.resize(na);
        for (std::size_t s = 0; s < na; ++s) xs_[s] = exit(a, s).x, ys_[s] = exit(a, s).y;
        if (na * nb <= kAllPairs) {
            for (std::size_t t = 0; t < nb; ++t) {
                const PagePoint& q = entry(b, t);
                double best =
                    cost[0] + std::sqrt((xs_[0] - q.x) * (xs_[0] - q.x) + (ys_[0] - q.y) * (ys_[0] - q.y));
                std::uint32_t bestState = 0;
                for (std::size_t s = 1; s < na; ++s) {
                    const double c = cost[s] + std::sqrt((xs_[s] - q.x) * (xs_[s] - q.x) +
                                                         (ys_[s] - q.y) * (ys_[s] - q.y));
                    if (c < best) best = c, bestState = static_cast<std::uint32_t>(s);
                }
                next[t] = best;
                from[t] = bestState;
            }
            return;
        }
        std::vector<std::uint32_t> cheapest(na);
        for (std::size_t s = 0; s < na; ++s) cheapest[s] = static_cast<std::uint32_t>(s);
        const std::size_t keep = std::min(kCheapest, na);
        std::partial_sort(
            cheapest.begin(), cheapest.begin() + static_cast<std::ptrdiff_t>(keep), cheapest.end(),
            [&](std::uint32_t x, std::uint32_t y) { return cost[x] != cost[y] ? cost[x] < cost[y] : x < y; });
        cheapest.resize(keep);
        std::vector<Entry> exits;
        exits.reserve(na);
        for (std::size_t s = 0; s < na; ++s) exits.emplace_back(PagePoint{xs_[s], ys_[s]}, s);
        const Index index(exits.begin(), exits.end());
        std::vector<Entry> found;
        for (std::size_t t = 0; t < nb; ++t) {
            const PagePoint& q = entry(b, t);
            double best = 0;
            std::uint32_t bestState = 0;
            bool any = false;
            const auto consider = [&](std::size_t s) {
                const double c = cost[s] + distance(PagePoint{xs_[s], ys_[s]}, q);
                if (!any || c < best || (c == best && s < bestState))
                    best = c, bestState = static_cast<std::uint32_t>(s);
                any = true;
            };
            for (const std::uint32_t s : cheapest) consider(s);
            found.clear();
            index.query(bgi::nearest(q, static_cast<unsigned>(kNearest)), std::back_inserter(found));
            for (const Entry& e : found) consider(e.second);
            next[t] = best;
            from[t] = bestState;
        }
    }

    Tour& tour_;
    const std::vector<Polyline>& lines_;
    std::vector<std::vector<Extra>> extras_;
    std::vector<double> xs_, ys_;
};

}  // namespace

std::vector<Polyline> orderLines(const std::vector<Polyline>& lines, int passes) {
    std::vector<std::size_t> todo;
    for (std::size_t m = 0; m < lines.size(); ++m)
        if (!lines[m].points.empty()) todo.push_back(m);
    // Two starts: the order given (the run's steps follow one another closely) and the greedy
    // one, each with its best entries; the shorter goes on to be improved.
    Tour given(lines);
    given.place(todo);
    PortChooser(given, lines).choose();
    Tour tour(lines);
    greedyOrder(tour, lines, todo);
    PortChooser(tour, lines).choose();
    if (tour.travel() > given.travel()) tour = given;
    TwoOpt improve(tour);
    for (int pass = 0; pass < passes; ++pass) {
        const bool moved = improve.pass();
        const bool turned = choosePoints(tour, lines);
        if (!moved && !turned) break;
    }
    // The entries once more for the order as it now stands, crossings included, then finer
    // between neighbours.
    if (passes > 0) {
        PortChooser last(tour, lines);
        last.addCrossings();
        if (last.choose()) choosePoints(tour, lines);
    }
    // With the entries settled, stretches of lines moved elsewhere and the order reversed in
    // places, for half the passes or until the order stays.
    OrOpt shift(tour);
    for (int pass = 0; pass < passes / 2; ++pass) {
        const bool moved = improve.pass();
        const bool shifted = shift.pass(improve.neighbours());
        choosePoints(tour, lines);
        if (!moved && !shifted) break;
    }
    return tour.lines();
}

}  // namespace quill

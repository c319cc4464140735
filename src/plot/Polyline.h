#pragma once
// Lines on the page: points in mm from the page's top-left corner, y pointing down.
#include <cmath>
#include <vector>

namespace quill {

struct PagePoint {
    double x = 0, y = 0;
    bool operator==(const PagePoint&) const = default;
};

inline double distance(const PagePoint& p, const PagePoint& q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

// A stroke of the pen. A closed one is drawn from its first point through the others and
// back to the first (which is not repeated at the end).
struct Polyline {
    std::vector<PagePoint> points;
    bool closed = false;
    bool operator==(const Polyline&) const = default;
};

// The pen-down length of a polyline, its closing segment included.
inline double penDownLength(const Polyline& line) {
    double length = 0;
    for (std::size_t i = 1; i < line.points.size(); ++i)
        length += distance(line.points[i - 1], line.points[i]);
    if (line.closed && line.points.size() > 1) length += distance(line.points.back(), line.points.front());
    return length;
}

// Segments drawn: one per pair of neighbouring points, and the closing one.
inline long segmentCount(const Polyline& line) {
    const auto n = static_cast<long>(line.points.size());
    if (n < 2) return 0;
    return line.closed ? n : n - 1;
}

// Where the pen leaves the polyline: its last point, or for a closed one its first.
inline const PagePoint& exitPoint(const Polyline& line) {
    return line.closed ? line.points.front() : line.points.back();
}

}  // namespace quill

#include "output/Svg.h"

#include <algorithm>
#include <cmath>

#include "output/DocumentMapping.h"
#include "output/FixedText.h"
#include "output/SvgTexts.h"

namespace quill {

namespace {
constexpr double kMaxExtent = 5.0;
}

kUlvexCurve::kUlvexCurve(int n)
    : points(static_cast<std::size_t>(std::max(n, 0))),
      colors(static_cast<std::size_t>(std::max(n, 0))),
      count(std::max(n, 0)) {}

void kUlvexCurve::SetVertex(int index, const kCoord& point, std::uint32_t colour) {
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i >= points.size() || i >= colors.size()) return;
    points[i] = point;
    colors[i] = VertexColor{static_cast<std::uint8_t>(colour & 0xFFu),
                            static_cast<std::uint8_t>((colour >> 8) & 0xFFu),
                            static_cast<std::uint8_t>((colour >> 16) & 0xFFu)};
}

kSVG::kSVG(int polygonCount, int vertexCount) {
    polygons.reserve(static_cast<std::size_t>(std::max(polygonCount, 0)));
    for (int i = 0; i < polygonCount; ++i) polygons.emplace_back(vertexCount);
}

void kSVG::recordVertex(int polygon, int vertex, double x, double y, std::uint32_t colour) {
    // A step can yield more vertices than the document has room for, and a frame batch may
    // run more steps than it was made for: those vertices are dropped, but still widen.
    if (polygon >= 0 && static_cast<std::size_t>(polygon) < polygons.size()) {
        polygons[static_cast<std::size_t>(polygon)].SetVertex(vertex, kCoord(x, y), colour);
    }
    Widen(x, y);
}

void kSVG::Widen(double x, double y) {
    // fmax passes over a coordinate that is not a number, so it never poisons the extent.
    extent = std::fmin(std::fmax(std::fmax(std::fabs(x), std::fabs(y)), extent), kMaxExtent);
}

double kSVG::Clamp(double v) const {
    return DocumentMapping(extent).clamp(v);
}

double kSVG::MapX(int polygon, int vertex) const {
    return DocumentMapping(extent).x(pointOf(*this, polygon, vertex).X);
}

double kSVG::MapY(int polygon, int vertex) const {
    return DocumentMapping(extent).y(pointOf(*this, polygon, vertex).Y);
}

std::string kSVG::PointText(int polygon, int vertex) const {
    char buffer[2 * kFixedTextRoom];
    return std::string(buffer, writePoint(buffer, DocumentMapping(extent), pointOf(*this, polygon, vertex)));
}

std::string kSVG::ColorText(int polygon, int vertex) const {
    char buffer[kColorTextMax];
    return std::string(buffer, writeColor(buffer, colorOf(*this, polygon, vertex)));
}

}  // namespace quill

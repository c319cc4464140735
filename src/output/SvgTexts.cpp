/*
 * Writes a vertex's point as two fixed-point coordinates joined by a comma, and its colour as
 * three decimal bytes. Both write forward into the caller's buffer and return the new end, so
 * calls chain. pointOf and colorOf give a default value for any out-of-range index.
 */
#include "output/SvgTexts.h"

#include <cstdint>
#include <cstring>

#include "output/FixedText.h"

namespace quill {

namespace {

constexpr int kCoordinateDecimals = 4;

char* writeByte(char* out, std::uint8_t b) {
    // Digits go out most significant first, with no leading zeros: 250 gives '2', then 250/10%10 =
    // 5, then 0; 7 gives just "7".
    if (b >= 100) *out++ = static_cast<char>('0' + b / 100);
    if (b >= 10) *out++ = static_cast<char>('0' + b / 10 % 10);
    *out++ = static_cast<char>('0' + b % 10);
    return out;
}

bool inside(const kSVG& svg, int polygon, int vertex) {
    // A vertex counts only when it indexes both the points and the colours of its polygon, so
    // neither read below can run past its vector.
    if (polygon < 0 || static_cast<std::size_t>(polygon) >= svg.polygons.size() || vertex < 0) return false;
    const kUlvexCurve& curve = svg.polygons[static_cast<std::size_t>(polygon)];
    const auto v = static_cast<std::size_t>(vertex);
    return v < curve.points.size() && v < curve.colors.size();
}

}  // namespace

char* writePoint(char* out, const DocumentMapping& mapping, const kCoord& p) {
    out = writeFixed(out, mapping.x(p.X), kCoordinateDecimals);
    *out++ = ',';
    return writeFixed(out, mapping.y(p.Y), kCoordinateDecimals);
}

char* writeColor(char* out, const VertexColor& c) {
    out = writeByte(out, c.red);
    *out++ = ',';
    out = writeByte(out, c.green);
    *out++ = ',';
    return writeByte(out, c.blue);
}

kCoord pointOf(const kSVG& svg, int polygon, int vertex) {
    if (!inside(svg, polygon, vertex)) return kCoord{};
    return svg.polygons[static_cast<std::size_t>(polygon)].points[static_cast<std::size_t>(vertex)];
}

VertexColor colorOf(const kSVG& svg, int polygon, int vertex) {
    if (!inside(svg, polygon, vertex)) return VertexColor{};
    return svg.polygons[static_cast<std::size_t>(polygon)].colors[static_cast<std::size_t>(vertex)];
}

}  // namespace quill

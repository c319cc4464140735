#pragma once
// The SVG document of a run: one fixed-length polygon per step, each vertex with its colour.
#include <cstdint>
#include <string>
#include <vector>

#include "base/FileIo.h"
#include "engine/VertexRecorder.h"
#include "geometry/Coord.h"

namespace quill {

struct VertexColor {
    std::uint8_t blue = 0, green = 0, red = 0;
};

class kUlvexCurve {
public:
    explicit kUlvexCurve(int n);
    void SetVertex(int index, const kCoord& point, std::uint32_t colour);
    double VertexX(int index) const { return points[static_cast<std::size_t>(index)].X; }
    double VertexY(int index) const { return points[static_cast<std::size_t>(index)].Y; }
    int GetCount() const { return count; }

    std::vector<kCoord> points;
    std::vector<VertexColor> colors;
    int count = 0;
};

// What the writer reads from the SVG tab's controls.
struct SvgWriteOptions {
    int fillOpacityStart = 100, fillOpacityEnd = 100;      // percent
    int strokeOpacityStart = 100, strokeOpacityEnd = 100;  // percent
    int strokeWidthStart = 100, strokeWidthEnd = 100;      // thousandths
    bool close = false;
    bool fill = false;
    bool strokes = false;
    bool bezier = false;
};

class kSVG : public VertexRecorder {
public:
    kSVG(int polygonCount, int vertexCount);

    void recordVertex(int polygon, int vertex, double x, double y, std::uint32_t colour) override;
    void Widen(double x, double y);
    double Clamp(double v) const;
    double MapX(int polygon, int vertex) const;
    double MapY(int polygon, int vertex) const;
    std::string PointText(int polygon, int vertex) const;
    std::string ColorText(int polygon, int vertex) const;
    // Writes name + ".svg" ("svgtest" for an empty name); a one-polygon document writes
    // nothing. Throws FileError when the file cannot be created or written.
    void WriteToFile(const std::string& name, const SvgWriteOptions& options,
                     NameOrigin origin = NameOrigin::User) const;
    // Opens the file and writes the document into it, for the caller to commit (with the
    // other files of a save). Throws FileError naming the file.
    void WriteInto(AtomicFile& file, const SvgWriteOptions& options) const;

    double extent = 0.0;
    std::vector<kUlvexCurve> polygons;
};

}  // namespace quill

#pragma once
// Where the step generator records each vertex of a step's outline (the SVG document).
#include <cstdint>

namespace quill {

class VertexRecorder {
public:
    virtual ~VertexRecorder() = default;
    // colour packed as R * 65536 + G * 256 + B. Indices beyond the recorder's room are
    // dropped, never stored outside it.
    virtual void recordVertex(int polygon, int vertex, double x, double y, std::uint32_t colour) = 0;
};

}  // namespace quill

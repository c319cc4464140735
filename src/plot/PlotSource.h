#pragma once
// What a run gives the plotter export: every step it drew, with the vertices it recorded and
// the scale it drew them at, and the picture's size. The document (kSVG) holds the vertices
// but not which of its polygons and slots a run filled, nor each step's scale; a
// PlotRunRecorder beside the document notes those while the run records.
#include <cstdint>
#include <vector>

#include "engine/VertexRecorder.h"

namespace quill {

class Canvas;
class kSVG;

struct PlotVertex {
    double x = 0, y = 0;       // plane coordinates, as the run recorded them
    std::uint32_t colour = 0;  // packed R * 65536 + G * 256 + B
    bool recorded = true;      // false: the step skipped it (not a finite point)
};

struct PlotStep {
    int index = 0;       // the step's number in the run
    double scale = 2.0;  // the current scale S the step was drawn at
    std::vector<PlotVertex> vertices;
};

struct PlotSource {
    int width = 0, height = 0;    // the picture, in pixels
    std::vector<PlotStep> steps;  // the steps drawn, in step order
};

// Where a plane point lies on the picture, in pixels from its top-left corner, for a step of
// scale S: the deposit's column and row before truncation (one plane unit is H / 2S pixels,
// the origin at the centre), with the row counted from the top.
struct PicturePoint {
    double x = 0, y = 0;
};
PicturePoint picturePoint(double x, double y, double scale, int width, int height);

// What a run records of one step of the document: whether it drew the step, its scale, and
// how many of the polygon's slots, from the first, hold this step's vertices (a step may
// make more vertices than the document has room for: those are dropped; or fewer, when the
// grain falls during the run), with the slots among them it skipped.
struct StepRecord {
    bool drawn = false;
    double scale = 0;
    int vertices = 0;
    std::vector<int> skipped;
};

// Records each vertex into the run's document as before, and notes per step what a
// PlotSource needs. A step's vertices reach it in vertex order (one thread records a step);
// its scale is the canvas's current scale at its first vertex, which the run sets before
// the step. beginRun() forgets the steps of an earlier run into the same document (the
// frame batch draws several).
class PlotRunRecorder : public VertexRecorder {
public:
    // document may be null (nothing to pass on); polygons and room are the document's shape.
    PlotRunRecorder(VertexRecorder* document, const Canvas& canvas, int polygons, int room);
    void recordVertex(int polygon, int vertex, double x, double y, std::uint32_t colour) override;
    void beginRun();
    const std::vector<StepRecord>& steps() const { return steps_; }

private:
    VertexRecorder* document_;
    const Canvas& canvas_;
    int room_;
    std::vector<StepRecord> steps_;
};

// The drawn steps of the document as the records describe them. Records beyond the
// document's polygons, and counts beyond a polygon's room, are cut to the document.
PlotSource plotSourceFromDocument(const kSVG& document, const std::vector<StepRecord>& steps, int width,
                                  int height);

}  // namespace quill

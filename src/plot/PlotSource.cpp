/*
 * Gathers what the plotter export needs from a run. PlotRunRecorder stands in front of the
 * document's recorder and passes every vertex on. For each polygon it notes whether the polygon
 * was drawn, its scale, the slots filled and the slots skipped. After the run,
 * plotSourceFromDocument pairs those notes with the document's polygons to make PlotSteps.
 * beginRun must come before each new run into the same document.
 */
#include "plot/PlotSource.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "output/Svg.h"

namespace quill {

PicturePoint picturePoint(double x, double y, double scale, int width, int height) {
    const long double w = width;
    const long double h = height;
    const long double s = scale;
    // The deposit's quotients (Canvas::pixelFromReal) without the truncation; store rows
    // count from the bottom, the page's from the top.
    const long double column = ((w / h) * s + x) * (h / w) * w / (s * 2);
    const long double storeRow = (y + s) * h / (s * 2);
    return {static_cast<double>(column), static_cast<double>(h - storeRow)};
}

PlotRunRecorder::PlotRunRecorder(VertexRecorder* document, const Canvas& canvas, int polygons, int room)
    : document_(document),
      canvas_(canvas),
      room_(std::max(room, 0)),
      steps_(static_cast<std::size_t>(std::max(polygons, 0))) {}

void PlotRunRecorder::beginRun() {
    for (StepRecord& s : steps_) s = StepRecord{};
}

void PlotRunRecorder::recordVertex(int polygon, int vertex, double x, double y, std::uint32_t colour) {
    // The vertex is passed on before the bounds check, so the document sees every vertex, even
    // ones no record keeps.
    if (document_) document_->recordVertex(polygon, vertex, x, y, colour);
    if (polygon < 0 || static_cast<std::size_t>(polygon) >= steps_.size() || vertex < 0 || vertex >= room_)
        return;
    StepRecord& s = steps_[static_cast<std::size_t>(polygon)];
    // A step met again from its first slots is drawn anew (a later run into the document).
    if (!s.drawn || vertex < s.vertices) {
        s = StepRecord{};
        s.drawn = true;
        s.scale = canvas_.currentScale;
    }
    // Slots jumped over count as skipped: vertices 0, 1, 4 leave skipped 2 and 3 and a count of 5.
    for (int j = s.vertices; j < vertex; ++j) s.skipped.push_back(j);
    s.vertices = vertex + 1;
}

PlotSource plotSourceFromDocument(const kSVG& document, const std::vector<StepRecord>& steps, int width,
                                  int height) {
    PlotSource source;
    source.width = width;
    source.height = height;
    const std::size_t polygons = std::min(steps.size(), document.polygons.size());
    for (std::size_t i = 0; i < polygons; ++i) {
        const StepRecord& record = steps[i];
        // Undrawn steps are left out, so the source's steps can have gaps in their numbers; index
        // keeps the polygon's number.
        if (!record.drawn || record.vertices <= 0) continue;
        const kUlvexCurve& polygon = document.polygons[i];
        const auto count = std::min(static_cast<std::size_t>(record.vertices),
                                    std::min(polygon.points.size(), polygon.colors.size()));
        PlotStep step;
        step.index = static_cast<int>(i);
        step.scale = record.scale;
        step.vertices.resize(count);
        for (std::size_t j = 0; j < count; ++j) {
            const VertexColor& c = polygon.colors[j];
            step.vertices[j] = {
                polygon.points[j].X, polygon.points[j].Y,
                static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue,
                true};
        }
        for (const int j : record.skipped)
            if (j >= 0 && static_cast<std::size_t>(j) < count)
                step.vertices[static_cast<std::size_t>(j)].recorded = false;
        source.steps.push_back(std::move(step));
    }
    return source;
}

}  // namespace quill

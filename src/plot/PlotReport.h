#pragma once
// What a plot costs the plotter: lengths with the pen down and up, lifts, strokes, the file's
// bytes and the time, per layer and in total, for the lines as drawn, as simplified and
// joined in step order, and as optimised.
#include <string>
#include <vector>

#include "plot/PlotOptions.h"
#include "plot/Polyline.h"

namespace quill {

struct PlotFigures {
    double penDown = 0;  // mm
    double penUp = 0;    // mm, from the page's origin; the move after the last line not counted
    long lifts = 0;      // one per polyline
    long polylines = 0;
    long segments = 0;
    long long bytes = 0;  // of the layer's group in the file, or of the whole file in a total
    double seconds = 0;   // penDown / down speed + penUp / up speed + lifts * (lift + drop)
};

// The figures of drawing the lines in their order, starting at the origin (bytes left 0).
PlotFigures figuresOf(const std::vector<Polyline>& lines, const PlotOptions& options);
// Sums every figure.
PlotFigures& operator+=(PlotFigures& total, const PlotFigures& more);

struct LayerReport {
    std::string label;  // "N name", as the file's layer is called
    PlotPen pen;
    long offered = 0;       // the run's lines that went to this pen
    long kept = 0;          // of those, the ones kept at the spacing
    PlotFigures drawn;      // the lines as the run gives them, in step order
    PlotFigures stepOrder;  // simplified and joined, still in step order
    PlotFigures optimised;  // as the file has them
};

struct PlotReport {
    std::vector<LayerReport> layers;
    LayerReport total;  // label "Total", pen unused
};

// The report as text, for the renderer's --plot-stats and the export dialog: a heading
// with the mode, page and frame, then a table per layer and the total.
std::string plotReportText(const PlotReport& report, const PlotOptions& options);

// h:mm:ss, the seconds rounded.
std::string plotTimeText(double seconds);

}  // namespace quill

#pragma once
// The plotter export in one call: the run's lines on the page and their pens, each pen's
// lines simplified, joined and ordered, the report, and the file. The window's dialog and
// the renderer both make a PlotResult, show its report, then write it.
#include <string>
#include <vector>

#include "base/FileIo.h"
#include "plot/PlotLines.h"
#include "plot/PlotOptions.h"
#include "plot/PlotReport.h"
#include "plot/PlotSource.h"
#include "plot/Polyline.h"

namespace quill {

// Told when there is no run to plot.
inline constexpr const char* kNoRunToPlot =
    "There is no drawing to plot yet: draw one first, then export it for the plotter.";

struct PlotLayer {
    PlotPen pen;
    std::string label;            // "N name", the layer's name in the file
    std::vector<Polyline> lines;  // in the order the pen draws them
};

struct PlotResult {
    PlotOptions options;  // as asked
    PlotPage page;
    double margin = 10;
    PageRect frame;  // where the picture (or the drawing) lies on the page
    std::vector<PlotLayer> layers;
    PlotReport report;
    std::string recipe;  // what the file carries in its metadata
};

// Everything but the writing. Throws QuillError with kNoRunToPlot when the source has no
// step, PlotOptionError when the options cannot make a plot together.
PlotResult makePlot(const PlotSource& source, const PlotOptions& options, std::string recipe);

// Writes the result's file through the safe writer. Throws FileError.
void writePlot(const std::string& path, const PlotResult& result, NameOrigin origin = NameOrigin::User);

// The pen-up moves of the result's layer, for a preview: from the page's origin to the first
// line, then from each line's exit to the next line's first point.
std::vector<std::pair<PagePoint, PagePoint>> penUpMoves(const PlotLayer& layer);

}  // namespace quill

/*
 * Builds one pen's worth of plot per layer and reports each layer at three stages: the lines as
 * given (drawn), after optional simplifying and joining (step order), and after optional ordering
 * (optimised). makePlot fills the report and the final layers; writePlot then hands those layers
 * to the SVG writer, and penUpMoves lists a layer's travel between lines.
 */
#include "plot/Plot.h"

#include "plot/PenPath.h"
#include "plot/PlotSvg.h"

namespace quill {
namespace {

// Each entry points into `layers`, so the result must not outlive it or see it resized.
std::vector<PlotSvgLayer> svgLayers(const std::vector<PlotLayer>& layers) {
    std::vector<PlotSvgLayer> out;
    out.reserve(layers.size());
    for (const PlotLayer& layer : layers) out.push_back({layer.pen, &layer.lines});
    return out;
}

}  // namespace

PlotResult makePlot(const PlotSource& source, const PlotOptions& options, std::string recipe) {
    // An empty source is rejected before the options are checked.
    if (source.steps.empty()) throw QuillError(kNoRunToPlot);
    checkPlotOptions(options);
    PlotResult result;
    result.options = options;
    result.recipe = std::move(recipe);
    PlotLines lines = plotLines(source, options);
    result.page = lines.page;
    result.margin = lines.margin;
    result.frame = lines.frame;

    PlotReport& report = result.report;
    report.total.label = "Total";
    report.total.drawn.bytes = report.total.stepOrder.bytes = plotFrameBytes(result.page, result.recipe);
    for (std::size_t i = 0; i < lines.pens.size(); ++i) {
        PenLines& pen = lines.pens[i];
        const std::size_t number = i + 1;
        LayerReport layer;
        layer.label = plotLayerLabel(number, pen.pen);
        layer.pen = pen.pen;
        layer.offered = pen.offered;
        layer.kept = pen.kept;
        layer.drawn = figuresOf(pen.lines, options);
        layer.drawn.bytes = plotLayerBytes(number, pen.pen, pen.lines);

        // Without simplifying, the pen's lines are moved out; the drawn figures and bytes above
        // are taken first for that reason.
        std::vector<Polyline> path =
            options.simplify ? simplifyLines(pen.lines, options.tolerance) : std::move(pen.lines);
        if (options.join) path = joinLines(path, options.tolerance);
        layer.stepOrder = figuresOf(path, options);
        layer.stepOrder.bytes = plotLayerBytes(number, pen.pen, path);
        // The step-order figures are recorded before ordering, so they show the travel before
        // orderLines changes it.
        if (options.order) path = orderLines(path, options.passes);
        layer.optimised = figuresOf(path, options);

        report.total.offered += layer.offered;
        report.total.kept += layer.kept;
        report.total.drawn += layer.drawn;
        report.total.stepOrder += layer.stepOrder;
        report.layers.push_back(std::move(layer));
        result.layers.push_back(PlotLayer{pen.pen, report.layers.back().label, std::move(path)});
    }
    // The optimised bytes are the file's own.
    report.total.optimised.bytes = plotFrameBytes(result.page, result.recipe);
    // Each layer's optimised bytes come from its final lines, and only then are the optimised
    // figures added to the total.
    for (std::size_t i = 0; i < result.layers.size(); ++i) {
        LayerReport& layer = report.layers[i];
        layer.optimised.bytes = plotLayerBytes(i + 1, result.layers[i].pen, result.layers[i].lines);
        report.total.optimised += layer.optimised;
    }
    return result;
}

void writePlot(const std::string& path, const PlotResult& result, NameOrigin origin) {
    writePlotSvg(path, result.page, svgLayers(result.layers), result.recipe, origin);
}

// Moves start from a default-constructed point, so the first one runs from there to the first
// non-empty line; empty lines add no move.
std::vector<std::pair<PagePoint, PagePoint>> penUpMoves(const PlotLayer& layer) {
    std::vector<std::pair<PagePoint, PagePoint>> moves;
    PagePoint pen;
    for (const Polyline& line : layer.lines) {
        if (line.points.empty()) continue;
        moves.emplace_back(pen, line.points.front());
        pen = exitPoint(line);
    }
    return moves;
}

}  // namespace quill

/*
 * Works out and prints what a plot costs. figuresOf walks a layer's polylines in order for
 * pen-down length, segments and strokes, takes the pen-up length from penUpLength and turns the
 * figures into seconds. The += operator sums layers into a total. plotReportText writes a heading,
 * then a three-row table (as drawn, step order, optimised) for each layer and one for the total.
 */
#include "plot/PlotReport.h"

#include <charconv>
#include <cmath>

#include "plot/PenPath.h"

namespace quill {
namespace {

std::string fixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// The shortest text that reads back as the same double, e.g. 210 as "210" and 0.5 as "0.5".
std::string shortest(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Right-aligns; a longer string is kept whole, so that row's later columns shift rather than the
// text being cut.
std::string padLeft(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string pageText(const PlotOptions& o) {
    std::string name = pageSizeText(o.page);
    if (o.page.name == PageName::Custom) name = "custom";
    return name + (o.page.landscape ? " landscape (" : " portrait (") + shortest(o.page.width()) + " x " +
           shortest(o.page.height()) + " mm)";
}

void appendTable(std::string& out, const LayerReport& layer) {
    out += "                   pen down mm   pen up mm   lifts  polylines  segments  file bytes      time\n";
    const auto row = [&](const char* name, const PlotFigures& f) {
        const std::string title = name;
        // The title and the pen-down figure share 28 characters after the two-space indent, ending
        // where the header's "pen down mm" ends; "as drawn" (8 characters) gets its number padded
        // to 20.
        out += "  " + title + padLeft(fixed(f.penDown, 1), 28 - title.size());
        out += padLeft(fixed(f.penUp, 1), 12);
        out += padLeft(std::to_string(f.lifts), 8);
        out += padLeft(std::to_string(f.polylines), 11);
        out += padLeft(std::to_string(f.segments), 10);
        out += padLeft(std::to_string(f.bytes), 12);
        out += padLeft(plotTimeText(f.seconds), 10);
        out += '\n';
    };
    row("as drawn", layer.drawn);
    row("step order", layer.stepOrder);
    row("optimised", layer.optimised);
}

}  // namespace

PlotFigures figuresOf(const std::vector<Polyline>& lines, const PlotOptions& options) {
    PlotFigures f;
    for (const Polyline& line : lines) {
        // Empty polylines add no length, stroke or lift, though penUpLength is still given the
        // whole list.
        if (line.points.empty()) continue;
        f.penDown += penDownLength(line);
        f.segments += segmentCount(line);
        ++f.polylines;
    }
    f.lifts = f.polylines;
    f.penUp = penUpLength(lines);
    // E.g. 100 mm down at speed 25, 50 mm up at speed 100 and 4 lifts with lift plus drop 0.5 give
    // 4 + 0.5 + 2 = 6.5 seconds.
    f.seconds = f.penDown / options.penDownSpeed + f.penUp / options.penUpSpeed +
                static_cast<double>(f.lifts) * (options.liftTime + options.dropTime);
    return f;
}

PlotFigures& operator+=(PlotFigures& total, const PlotFigures& more) {
    total.penDown += more.penDown;
    total.penUp += more.penUp;
    total.lifts += more.lifts;
    total.polylines += more.polylines;
    total.segments += more.segments;
    total.bytes += more.bytes;
    total.seconds += more.seconds;
    return total;
}

std::string plotTimeText(double seconds) {
    const double rounded = std::nearbyint(seconds);
    // NaN, infinite and negative times print as 0:00:00; 3725.4 rounds to 3725, giving 1:02:05.
    // Hours are neither padded nor wrapped.
    const long long s = std::isfinite(rounded) && rounded > 0 ? static_cast<long long>(rounded) : 0;
    std::string mm = std::to_string(s / 60 % 60), ss = std::to_string(s % 60);
    if (mm.size() < 2) mm = "0" + mm;
    if (ss.size() < 2) ss = "0" + ss;
    return std::to_string(s / 3600) + ":" + mm + ":" + ss;
}

std::string plotReportText(const PlotReport& report, const PlotOptions& options) {
    std::string out = "Plot: ";
    out += options.mode == PlotMode::Rails ? "rails" : "outlines";
    out += " on " + pageText(options) + ", margin " + shortest(options.margin) + " mm, frame: ";
    out += options.frame == PlotFrame::Drawing ? "the whole drawing\n" : "the picture\n";
    out += "Lines kept at the spacing: " + std::to_string(report.total.kept) + " of " +
           std::to_string(report.total.offered) + "\n";
    for (const LayerReport& layer : report.layers) {
        out += "Layer " + layer.label + " (" + colourText(layer.pen.colour) + ", " +
               shortest(layer.pen.width) + " mm): " + std::to_string(layer.kept) + " of " +
               std::to_string(layer.offered) + " lines kept\n";
        appendTable(out, layer);
    }
    out += "Total\n";
    appendTable(out, report.total);
    return out;
}

}  // namespace quill

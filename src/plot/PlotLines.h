#pragma once
// The lines a run gives a plotter, on the page and on their pens, before any optimisation:
// outlines or rails, placed on the page, given to the nearest pen, thinned to the spacing
// and clipped to the frame.
#include <vector>

#include "plot/PlotOptions.h"
#include "plot/PlotSource.h"
#include "plot/Polyline.h"

namespace quill {

// A rectangle on the page, in mm.
struct PageRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The picture's pixels onto the page's mm: page = offset + scale * picture.
struct PageMapping {
    double scale = 1, offsetX = 0, offsetY = 0;
    PagePoint map(PicturePoint p) const {
        return {static_cast<double>(offsetX + static_cast<long double>(scale) * p.x),
                static_cast<double>(offsetY + static_cast<long double>(scale) * p.y)};
    }
};

// The mapping that fits the frame (picture pixels) into the page's margins, centred and
// keeping its aspect. A frame of no width or height is fitted by its other side; a single
// point goes to the centre at one mm per pixel.
PageMapping fitFrame(double left, double top, double right, double bottom, const PlotPage& page,
                     double margin);

// One pen's lines: the polylines in step order (rails: in vertex order), and how many of
// the run's lines went to the pen (offered) and were kept at the spacing.
struct PenLines {
    PlotPen pen;
    std::vector<Polyline> lines;
    long offered = 0;
    long kept = 0;
};

struct PlotLines {
    PlotPage page;
    double margin = 10;
    PageRect frame;  // the frame on the page; lines are clipped to it
    PageMapping mapping;
    std::vector<PenLines> pens;  // one per pen, in the pens' order
};

// The lines of the source as the options ask. A source without a step gives no lines.
PlotLines plotLines(const PlotSource& source, const PlotOptions& options);

// The pieces of a line that lie inside the rectangle (its edges count as inside), in order.
// A closed line wholly inside stays closed; one that is cut gives open pieces, the piece
// through its first point joined across it.
std::vector<Polyline> clipToRect(const Polyline& line, const PageRect& rect);

}  // namespace quill

#pragma once
// The plotter's file: SVG 1.1 without a DOCTYPE, the page in mm, one Inkscape layer per pen
// ("N name", numbered from 1), every path unfilled and stroked with its pen, coordinates
// with at most 3 decimals, and the run's recipe in <metadata>. The same lines and recipe
// always give the same bytes: there is no date, fill or opacity in it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileIo.h"
#include "plot/PlotOptions.h"
#include "plot/Polyline.h"

namespace quill {

struct PlotSvgLayer {
    PlotPen pen;
    const std::vector<Polyline>* lines = nullptr;
};

// Where the file's text goes, piece by piece.
class PlotTextSink {
public:
    virtual ~PlotTextSink() = default;
    virtual void put(std::string_view text) = 0;
};

// Writes the document; returns the bytes of each layer's group (its start tag to its end tag
// and line end).
std::vector<long long> writePlotDocument(PlotTextSink& sink, const PlotPage& page,
                                         const std::vector<PlotSvgLayer>& layers, std::string_view recipe);

// The bytes of a layer's group and of the head and tail the document puts round the layers.
long long plotLayerBytes(std::size_t number, const PlotPen& pen, const std::vector<Polyline>& lines);
long long plotFrameBytes(const PlotPage& page, std::string_view recipe);

// Writes the document to path through the program's safe writer (the file appears whole or
// not at all; a link at a name the program made up is replaced, not followed). Throws FileError.
void writePlotSvg(const std::string& path, const PlotPage& page, const std::vector<PlotSvgLayer>& layers,
                  std::string_view recipe, NameOrigin origin = NameOrigin::User);

// The layer's name in the file: its number from 1, a space, the pen's name.
std::string plotLayerLabel(std::size_t number, const PlotPen& pen);

// A coordinate as the file writes it: at most 3 decimals, no trailing zeros, '.'.
std::string plotNumberText(double v);

// The recipe a plot file carries, byte for byte as written; nullopt when the file carries
// none. A recipe element that is cut short or whose text cannot be read throws FileError.
std::optional<std::string> readPlotSvgRecipe(std::string_view fileBytes);

}  // namespace quill

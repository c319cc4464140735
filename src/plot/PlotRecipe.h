#pragma once
// The recipe a plot file carries: the picture's recipe with the plot options in a [plot]
// section of its own at the end of the recipe's settings, where the settings file will keep
// them too. Opening the recipe reads only the start and style sections, so the options ride
// along without changing what is drawn.
#include <optional>
#include <string>
#include <string_view>

#include "output/Recipe.h"
#include "plot/PlotOptions.h"

namespace quill {

// The settings text with its [plot] sections (if any) replaced by the options, at its end, in
// the text's own line ends (CR LF when its first line ends so).
std::string withPlotSection(std::string_view settings, const PlotOptions& options);

// The options of the settings text's first [plot] section; nullopt without one. Throws
// PlotOptionError for a value that cannot be read.
std::optional<PlotOptions> plotOptionsInSettings(std::string_view settings);

// The recipe's text with the options in its settings.
std::string plotRecipeText(Recipe recipe, const PlotOptions& options);

}  // namespace quill

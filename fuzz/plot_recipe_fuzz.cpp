// The recipe a plot file carries, read from bytes of any kind, and any bytes as a recipe
// written into a plot file: reading must neither crash nor read outside its input, and what
// was written comes back byte for byte.
#include <cstdint>
#include <string>

#include "base/Errors.h"
#include "output/Recipe.h"
#include "plot/PlotOptions.h"
#include "plot/PlotRecipe.h"
#include "plot/PlotSvg.h"

namespace {

class StringSink : public quill::PlotTextSink {
public:
    void put(std::string_view text) override { out.append(text); }
    std::string out;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quill;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // As a plot file.
    try {
        if (const auto text = readPlotSvgRecipe(bytes)) {
            const Recipe recipe = parseRecipe(*text);
            (void)plotOptionsInSettings(recipe.settings);
        }
    } catch (const QuillError&) {
    }

    // As the recipe of a small plot: written, then read back the same.
    const std::vector<Polyline> lines{{{{10, 10}, {20.5, 30.25}, {5, 40}}, true}, {{{1, 2}, {3, 4}}, false}};
    StringSink sink;
    writePlotDocument(sink, PlotPage{}, {{PlotPen{}, &lines}}, bytes);
    const std::optional<std::string> back = readPlotSvgRecipe(sink.out);
    if (!back || *back != bytes) __builtin_trap();
    return 0;
}

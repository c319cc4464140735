// The plot options read from text of any kind: as the [plot] section's lines, as one key's
// value, as a list of pens, and a settings text given the section. Nothing may crash, and
// whatever is read writes and reads back to the same options.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "plot/PlotOptions.h"
#include "plot/PlotRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quill;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // As the section's lines.
    try {
        const PlotOptions options = parsePlotOptions(bytes);
        const std::string text = plotOptionsText(options);
        if (!(parsePlotOptions(text) == options) || plotOptionsText(parsePlotOptions(text)) != text)
            __builtin_trap();
    } catch (const PlotOptionError&) {
    }

    // One key's value, as the command line sets it.
    fuzz::Input in(data, size);
    const auto& keys = plotOptionKeys();
    const std::string& key = keys[static_cast<std::size_t>(in.below(static_cast<int>(keys.size())))];
    const std::string value = in.rest();
    PlotOptions options;
    try {
        setPlotOption(options, key, value);
        PlotOptions again;
        setPlotOption(again, key, plotOptionText(options, key));
        if (plotOptionText(again, key) != plotOptionText(options, key)) __builtin_trap();
    } catch (const PlotOptionError&) {
    }

    // A list of pens.
    try {
        const std::vector<PlotPen> pens = parsePens(bytes);
        if (!(parsePens(pensText(pens)) == pens)) __builtin_trap();
    } catch (const PlotOptionError&) {
    }

    // Any settings text given the options: the section read is the one given.
    try {
        checkPlotOptions(options);
        const auto read = plotOptionsInSettings(withPlotSection(bytes, options));
        if (!read || !(*read == options)) __builtin_trap();
    } catch (const PlotOptionError&) {
    }
    return 0;
}

// The plotter export: what the last run drew, the plot made from it, the file, and the
// options the settings file keeps for the window's dialog.
#include <algorithm>
#include <filesystem>
#include <string>

#include "base/Errors.h"
#include "engine/Canvas.h"
#include "output/Svg.h"
#include "plot/Plot.h"
#include "plot/PlotOptions.h"
#include "plot/PlotRecipe.h"
#include "plot/PlotSource.h"
#include "settings/IniFile.h"
#include "settings/TextFile.h"
#include "studio/Studio.h"

namespace quill {
namespace {

// The settings-file section that storedPlotOptions reads and storePlotOptions writes, with one
// entry per key of plotOptionKeys.
constexpr const char* kPlotSection = "plot";

// Gives the absolute, lexically normalised path, so with working directory /w the path
// "out/../a.svg" becomes "/w/a.svg"; if absolute fails, the path comes back unchanged.
std::string fullName(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// Compares the last four characters case-insensitively: "x.SVG" passes, while a path shorter than
// four characters never does.
bool endsWithSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

}  // namespace

// Starts a fresh recording and notes the canvas size now, so plotSource pairs the recorded steps
// with the size they were drawn at; clearing plotRecipe_ makes plotRecipe fall back to
// pictureRecipe.
void Studio::beginPlotRecord() {
    plotRecorder_->beginRun();
    plotWidth_ = canvas_->width();
    plotHeight_ = canvas_->height();
    plotRecipe_.reset();
}

// Throws when the recorder holds no steps, as before any run has been recorded.
PlotSource Studio::plotSource() const {
    PlotSource source = plotSourceFromDocument(*svg_, plotRecorder_->steps(), plotWidth_, plotHeight_);
    if (source.steps.empty()) throw QuillError(kNoRunToPlot);
    return source;
}

Recipe Studio::plotRecipe() {
    return plotRecipe_ ? *plotRecipe_ : pictureRecipe();
}

PlotResult Studio::makePlot(const PlotOptions& options) {
    const PlotSource source = plotSource();
    return quill::makePlot(source, options, plotRecipeText(plotRecipe(), options));
}

void Studio::exportPlot(const std::string& path, const PlotResult& result) {
    std::string full = fullName(path);
    // "a.Svg" is kept as it is, while "a.png" becomes "a.png.svg".
    if (!endsWithSvg(full)) full += ".svg";
    writePlot(full, result);
    noteFileWritten(full, true);
    const LayerReport& total = result.report.total;
    panel_.label(StatusBar1)
        .setCaption("Exported for the plotter " + full + " (" + std::to_string(total.kept) + " of " +
                    std::to_string(total.offered) + " lines kept, " + std::to_string(result.layers.size()) +
                    (result.layers.size() == 1 ? " pen)" : " pens)"));
}

// Returns the defaults when there is no settings file or its options fail to parse; a parse
// failure is also reported on the status bar.
PlotOptions Studio::storedPlotOptions() {
    const std::optional<std::string> text = readTextFile(settingsPath());
    if (!text) return PlotOptions{};
    // Through the settings file's own reader, which takes back the quotes its writer adds.
    const IniFile ini = IniFile::parse(*text);
    // Only the known keys that the section actually holds are turned into key=value lines for
    // parsePlotOptions.
    std::string lines;
    for (const std::string& key : plotOptionKeys())
        if (const std::optional<std::string> value = ini.readString(kPlotSection, key))
            lines += key + "=" + *value + "\n";
    try {
        return parsePlotOptions(lines);
    } catch (const PlotOptionError& e) {
        panel_.label(StatusBar1)
            .setCaption("The plotter options in " + settingsPath() + " could not be read (" + e.what() +
                        "); the defaults are shown");
        return PlotOptions{};
    }
}

void Studio::storePlotOptions(const PlotOptions& options) {
    const std::string file = settingsFileForWriting();
    // The existing file is parsed first, so its other contents go back out in the rewritten text,
    // with each plot key overwritten.
    IniFile ini = IniFile::parse(readFileForRewrite(file));
    for (const std::string& key : plotOptionKeys())
        ini.writeString(kPlotSection, key, plotOptionText(options, key));
    replaceFile(file, ini.text());
}

}  // namespace quill

// Recipes: taking one from a run, putting one back, and the files that carry them (File >
// Open, Export picture as PNG, Export SVG).
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <tuple>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "engine/Canvas.h"
#include "geometry/Curve.h"
#include "output/PngFile.h"
#include "output/SaveSet.h"
#include "output/Svg.h"
#include "plot/PlotRecipe.h"
#include "plot/PlotSvg.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"
#include "settings/TextFile.h"
#include "studio/BeforeSnapshots.h"
#include "studio/RunWatch.h"
#include "studio/Studio.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

std::string fullName(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

std::string extensionOf(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// What the status line adds about a recipe that does not promise the same picture.
std::string runNote(RecipeRun run) {
    switch (run) {
        case RecipeRun::Complete:
            return "";
        case RecipeRun::LastRunOnly:
            return " (the recipe describes the last run only)";
        case RecipeRun::None:
            break;
    }
    return " (no run yet: the recipe holds the settings only)";
}

// The controls a step reads, the pointer counting only for the follow options.
auto liveKey(const LiveSettings& l) {
    const bool follows = l.followPath || l.followRotate;
    return std::make_tuple(l.variableSpeedBezier, l.use31, l.wobbleRotation, l.ellipseWidth, l.ellipseHeight,
                           l.lissaDelta, l.rocks, l.rockerStart, l.rockerEnd, l.followPath, l.bezierPath,
                           l.followRotate, l.bezierRotate, follows ? l.mouseX : 0, follows ? l.mouseY : 0,
                           l.startScalePosition, l.stepColorMultiplier, l.thetaColorMultiplier);
}

bool allWhite(const PixelAccumulator& store) {
    if (store.uniform()) return store.uniformLevel() == 255.0;
    const std::size_t cells = static_cast<std::size_t>(store.width()) * store.height();
    for (int p = 0; p < 3; ++p) {
        const double* plane = store.plane(p);
        if (!std::all_of(plane, plane + cells, [](double v) { return v == 255.0; })) return false;
    }
    return true;
}

// The recorded ranges this program knows, each checked against the ranges start-up and the
// style switches give; one it never gives is refused, since its value could not come back.
std::vector<RecipeRange> knownRanges(const std::vector<RecipeRange>& recorded) {
    std::vector<RecipeRange> known;
    for (const RecipeRange& r : recorded) {
        const auto controls = styleRangedControls();
        if (std::none_of(controls.begin(), controls.end(),
                         [&](TrackBarName bar) { return bar.view() == r.control; }))
            continue;  // a later version's
        const auto ranges = styleRanges();
        if (std::none_of(ranges.begin(), ranges.end(), [&](const StyleRange& g) {
                return g.control.view() == r.control && g.min == r.min && g.max == r.max;
            }))
            throw FileError("The recipe gives " + r.control + " the range " + std::to_string(r.min) + ".." +
                            std::to_string(r.max) + ", which this QuIlLora never gives it");
        known.push_back(r);
    }
    return known;
}

// A new range in an order that both ends take (a minimum above the old maximum is ignored).
void giveRange(TrackBar& bar, int min, int max) {
    if (min > bar.max()) {
        bar.setMax(max);
        bar.setMin(min);
    } else {
        bar.setMin(min);
        bar.setMax(max);
    }
}

std::string styleCaption(const std::string& internal) {
    const int i = styleIndex(internal);
    return i < 0 ? internal : styleList()[static_cast<std::size_t>(i)].caption;
}

}  // namespace

// ---- the run's recipe ----

RunWatch::RunWatch(Studio& studio) : s_(studio) {
    Recipe r = s_.currentRecipe();
    r.run = RecipeRun::LastRunOnly;
    s_.lastRun_ = std::move(r);
    s_.lastRunEdits_ = s_.pictureEdits_;
    startedWhite_ = allWhite(s_.canvas().store);
    editsAtStart_ = s_.pictureEdits_;
    setupsAtStart_ = s_.pathSetups_;
}

void RunWatch::stepReads(const LiveSettings& live) {
    if (firstStep_) {
        firstStep_ = false;
        first_ = live;
        s_.lastRun_->pointerX = live.mouseX;
        s_.lastRun_->pointerY = live.mouseY;
        return;
    }
    if (liveKey(live) != liveKey(first_)) changed_ = true;
}

void RunWatch::finish() {
    const bool samePath =
        s_.pathSetups_ == setupsAtStart_ && s_.CurrentPath().Points.size() == s_.lastRun_->path.size() &&
        std::equal(s_.lastRun_->path.begin(), s_.lastRun_->path.end(), s_.CurrentPath().Points.begin(),
                   [](const kCoord& a, const kCoord& b) { return a.X == b.X && a.Y == b.Y; });
    const bool whole = !s_.runState().stopRequest && !s_.runState().frameBatch;
    const bool complete =
        startedWhite_ && whole && !changed_ && samePath && s_.pictureEdits_ == editsAtStart_;
    s_.lastRun_->run = complete ? RecipeRun::Complete : RecipeRun::LastRunOnly;
    s_.lastRunEdits_ = s_.pictureEdits_;
}

Recipe Studio::currentRecipe() {
    Recipe r;
    r.run = RecipeRun::None;
    r.cb31 = panel_.checkBox(cb31).checked();
    r.grainEnd = panel_.trackBar(tbGrainEnd).position();
    r.pointerX = getXMouse();
    r.pointerY = getYMouse();
    for (TrackBarName name : styleRangedControls()) {
        const TrackBar& bar = panel_.trackBar(name);
        r.ranges.push_back({name.c_str(), bar.min(), bar.max()});
    }
    r.path = path_->Points;
    r.settings = settingsText(panel_, currentStyle_);
    return r;
}

Recipe Studio::pictureRecipe() {
    if (!lastRun_) return currentRecipe();
    Recipe r = *lastRun_;
    if (pictureEdits_ != lastRunEdits_) r.run = RecipeRun::LastRunOnly;
    return r;
}

// ---- putting a recipe back ----

// The stored section of a style (with "start"), kept as a snapshot before something
// replaces it.
std::string Studio::keepStoredSection(const std::string& style, const std::string& why) {
    const std::string settings = settingsPath();
    const IniFile ini = IniFile::parse(readTextFile(settings).value_or(""));
    const std::optional<std::string> section = ini.sectionText(style);
    if (!section) return "";
    return keepSnapshot(settings, snapshotStamp(), style + "_" + why,
                        ini.sectionText("start").value_or("") + *section);
}

std::string Studio::snapshotStamp() {
    const LocalTime t = host_.localTime();
    return saveStamp(StampTime{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond});
}

void Studio::freshPicture() {
    SetImageDimensions();
    MakePictureBlack();
    lastRun_.reset();
}

void Studio::applySettingsText(const std::string& settings, const std::string& style,
                               const std::vector<RecipeRange>& ranges) {
    panel_.list(comboStyleSelector).setItemIndex(styleIndex(style));
    comboStyleSelectorChange();
    // The ranges the picture was drawn with, before the values, which they would clamp.
    for (const RecipeRange& r : ranges) giveRange(panel_.trackBar(r.control), r.min, r.max);
    loadSettings(panel_, IniFile::parse(settings), style);
}

std::string Studio::applyRecipe(const Recipe& recipe) {
    const std::string style = IniFile::parse(recipe.settings).readString("start", "style", "sine");
    if (styleIndex(style) < 0)
        throw FileError("The recipe's style \"" + style + "\" is not one of QuIlLora's eight styles");
    const std::vector<RecipeRange> ranges = knownRanges(recipe.ranges);
    if (run_.running || run_.frameBatch) throw QuillError("Stop the drawing before opening a recipe.");
    // The user's settings of the moment go where a style switch puts them, and the section
    // the recipe replaces is kept first.
    saveCurrentSettings();
    std::string keptIn = keepStoredSection(style, "recipe");
    applySettingsText(recipe.settings, style, ranges);
    panel_.checkBox(cb31).setChecked(recipe.cb31);
    panel_.trackBar(tbGrainEnd).setPosition(recipe.grainEnd);
    path_->Points = recipe.path;
    SetUpBezier();
    // The follow options read the pointer; it stays where the recipe's run had it until the
    // user moves it over the picture.
    pinnedPointer_ = std::make_pair(recipe.pointerX, recipe.pointerY);
    freshPicture();
    saveCurrentSettings();
    return keptIn;
}

void Studio::openFile(const std::string& path) {
    const std::string full = fullName(path);
    // Its start tells what it is; each kind is then read by its own reader, with its own
    // bounds, so a file far too large is never held whole just to be refused.
    std::string head;
    int err = 0;
    if (readRegularFileStart(full, kPngSignatureBytes, head, err) != ReadOutcome::Read)
        throw FileError(ioErrorText(full, err));
    Label& status = panel_.label(StatusBar1);

    const std::string ext = extensionOf(full);
    const bool plotFile = !looksLikePng(head) && ext == ".svg";
    const auto readWhole = [&](std::size_t maxBytes) {
        std::string bytes;
        if (readRegularFile(full, bytes, err, maxBytes) != ReadOutcome::Read) {
            if (err == EFBIG)  // only a settings file is read with a bound
                throw FileError("The settings file " + full + " is larger than " + kMaxSettingsText +
                                ", the most a settings file may be.");
            throw FileError(ioErrorText(full, err));
        }
        return bytes;
    };
    if (looksLikePng(head) || plotFile) {
        const std::optional<std::string> text =
            plotFile ? readPlotSvgRecipe(readWhole(static_cast<std::size_t>(-1))) : readPngRecipe(full);
        if (!text && plotFile)
            throw FileError(full +
                            " carries no QuIlLora recipe. Only plot files made with \"Export for plotter\" "
                            "or quillora-render --plot-svg carry one.");
        if (!text)
            throw FileError(full +
                            " carries no QuIlLora recipe. Only pictures made with \"Export picture as PNG\" "
                            "or quillora-render --png carry one.");
        Recipe recipe;
        try {
            recipe = parseRecipe(*text);
        } catch (const FileError& e) {
            throw FileError(std::string(e.what()) + ".\n" + full + " was not opened.");
        }
        // A plot file's options come back with it, for the next export.
        std::optional<PlotOptions> plot;
        try {
            plot = plotOptionsInSettings(recipe.settings);
        } catch (const PlotOptionError&) {
        }
        const std::string keptIn = applyRecipe(recipe);
        if (plot) {
            try {
                storePlotOptions(*plot);
            } catch (const WriteError&) {
            }
        }
        std::string said = "Opened the recipe of " + full + runNote(recipe.run);
        if (!keptIn.empty()) said += "; your previous " + currentStyle_ + " settings are kept in " + keptIn;
        status.setCaption(said);
        return;
    }
    if (ext == ".curve") {
        path_->Load(full, host_.decimalSeparator());
        SetUpBezier();
        status.setCaption("Loaded " + full);
        return;
    }
    if (ext == ".ini") {
        const IniFile ini = IniFile::parse(readWhole(kMaxSettingsBytes));
        const std::string style = knownStyleName(ini.readString("start", "style", "sine"));
        if (styleIndex(style) < 0)
            throw FileError(full + " names the style \"" + style +
                            "\", which is not one of QuIlLora's eight styles.");
        if (run_.running || run_.frameBatch)
            throw QuillError("Stop the drawing before opening a settings file.");
        saveCurrentSettings();
        const std::string keptIn = keepStoredSection(style, "settings");
        applySettingsText(ini.sectionText("start").value_or("") + ini.sectionText(style).value_or(""), style);
        saveCurrentSettings();
        std::string said = "Opened the " + styleCaption(style) + " settings of " + full;
        if (!keptIn.empty()) said += "; your previous " + style + " settings are kept in " + keptIn;
        status.setCaption(said);
        return;
    }
    throw FileError(
        "QuIlLora opens PNG pictures and plot files (.svg) that carry a recipe, path files (.curve) and "
        "settings files (.ini); " +
        full + " is none of these.");
}

// ---- export ----

void Studio::exportPng(const std::string& path) {
    const std::string full = fullName(path);
    const Recipe recipe = pictureRecipe();
    writePng(canvas_->bitmap, full, recipeText(recipe));
    noteFileWritten(full, true);
    panel_.label(StatusBar1).setCaption("Exported " + full + runNote(recipe.run));
}

void Studio::exportSvg(const std::string& path) {
    if (svg_->polygons.size() < 2)
        throw QuillError(
            "There is no drawing to export yet: the SVG document is made by a run of two steps or more.");
    std::string base = fullName(path);
    if (extensionOf(base) == ".svg") base.resize(base.size() - 4);
    svg_->WriteToFile(base, svgWriteOptions());
    noteFileWritten(base + ".svg", true);
    panel_.label(StatusBar1).setCaption("Exported " + base + ".svg");
}

}  // namespace quill

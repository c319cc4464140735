/*
 * Finds the examples folder, lists the recipes in it and opens one of them. exampleFolder and
 * exampleThumbnail each try fixed places in turn and return the first that exists. listExamples
 * pairs each NAME.ini with a NAME.curve beside it. openExample does its steps in a fixed order: it
 * checks the example, switches the style list, keeps the snapshot, then overwrites the panel from
 * the example's files and saves. Taking the snapshot before ReadIniFile is what makes it hold the
 * user's values rather than the example's.
 */
#include "studio/Examples.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "geometry/Curve.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"
#include "studio/BeforeSnapshots.h"
#include "studio/Studio.h"

namespace fs = std::filesystem;

namespace quill {

// The candidates are tried in order and the first existing directory wins. The error_code overload
// makes a path that cannot be examined count as absent instead of throwing.
std::string exampleFolder(Studio& studio) {
    const fs::path program = fs::path(studio.host().programPath()).parent_path();
    std::vector<fs::path> candidates;
    // An empty data folder is skipped, so a bare relative "examples" is never tried from it.
    if (const std::string data = studio.files().dataFolder; !data.empty())
        candidates.push_back(fs::path(data) / "examples");
    candidates.push_back(program / "examples");
    candidates.push_back(program.parent_path() / "examples");
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_directory(c, ec)) return c.string();
    }
    return {};
}

// The installed place comes before the source tree's docs/gallery, so an installation's own
// picture wins when both exist.
std::string exampleThumbnail(const std::string& folder, const std::string& name) {
    const fs::path candidates[] = {fs::path(folder) / (name + ".png"),
                                   fs::path(folder).parent_path() / "docs" / "gallery" / (name + ".png")};
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) return c.string();
    }
    return {};
}

std::vector<ExampleRecipe> listExamples(const std::string& folder) {
    std::vector<ExampleRecipe> found;
    std::error_code ec;
    // The first iteration error ends the listing. A folder that is missing or cannot be opened
    // gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        std::error_code kindError;
        // A failed file-kind check (kindError set) counts as not a regular file, so that entry is
        // skipped and nothing is thrown.
        if (p.extension() != ".ini" || !fs::is_regular_file(p, kindError)) continue;
        ExampleRecipe r;
        r.name = p.stem().string();
        r.settings = p.string();
        fs::path curve = p;
        curve.replace_extension(".curve");
        if (fs::is_regular_file(curve, kindError)) r.path = curve.string();
        found.push_back(std::move(r));
    }
    // Directory order is unspecified, so the list is sorted by name to give a stable order.
    std::sort(found.begin(), found.end(),
              [](const ExampleRecipe& a, const ExampleRecipe& b) { return a.name < b.name; });
    return found;
}

std::string openExample(Studio& studio, const ExampleRecipe& example) {
    // Both checks run before any control is touched, so a throw here leaves the panel unchanged.
    if (!fs::is_regular_file(example.settings))
        throw FileError("Cannot open the example " + example.settings);
    const std::string style = ReadIniCurrentStyle(example.settings);
    const int position = styleIndex(style);
    if (position < 0)
        throw FileError("The example " + example.settings + " names no known style ('" + style + "')");

    ControlPanel& panel = studio.panel();
    // The change handler runs only after the index is set, because it switches to the selected
    // style. After it returns, the panel holds the user's own settings of the example's style, and
    // those are what the snapshot records.
    panel.list(comboStyleSelector).setItemIndex(position);
    studio.comboStyleSelectorChange();

    // The user's own settings of this style, kept before the example replaces them.
    std::string snapshot = keepSnapshot(studio.settingsPath(), studio.snapshotStamp(),
                                        style + "_example_" + example.name, settingsText(panel, style));

    // If this or the path load throws, the snapshot has already been written and the controls are
    // partly the example's.
    ReadIniFile(panel, example.settings, style);
    if (!example.path.empty()) {
        kCurve& path = studio.CurrentPath();
        // The examples are written with '.'; a locale with ',' reads them the same.
        try {
            // The host's separator is tried first. Only a ConversionError triggers the retry with
            // '.', so other load errors still propagate.
            path.Load(example.path, studio.host().decimalSeparator());
        } catch (const ConversionError&) {
            path.Load(example.path, '.');
        }
        studio.SetUpBezier();
    }
    // As an opened recipe: the example is drawn on white, so its picture is the example's.
    studio.freshPicture();
    // Stores the example's settings as this style's own settings; the user's earlier ones survive
    // only in the snapshot.
    studio.saveCurrentSettings();
    panel.label(StatusBar1)
        .setCaption("Opened example " + example.name + "; your earlier " + style + " settings are kept in " +
                    snapshot);
    return snapshot;
}

}  // namespace quill

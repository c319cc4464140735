// Where the Studio's files live, and settings that cannot be written.
#include <cstring>
#include <filesystem>

#include "base/Errors.h"
#include "output/SaveSet.h"
#include "settings/SettingsFile.h"
#include "settings/Styles.h"
#include "studio/Studio.h"

namespace quill {

FileLocations Studio::files() const {
    Host& host = const_cast<Host&>(host_);
    const SaveNames program = saveNamesFor(host.programPath());
    // "Save to folder..." wins while the folder is there; a gone one falls back (the save says so).
    std::error_code ec;
    const std::string chosen = !saveFolder_.empty() && std::filesystem::is_directory(saveFolder_, ec) ? saveFolder_ : "";
    FileLocations where = environment_ ? locateFiles(program.folder, program.name, *environment_, chosen)
                                       : portableFiles(program.folder, program.name, chosen);
    // A host that saves elsewhere than beside the program (the renderer's --out) names the
    // saves' full name itself.
    const std::string savePath = host.savePath();
    if (savePath != host.programPath()) {
        const SaveNames save = saveNamesFor(savePath);
        where.saveFolder = save.folder;
        where.saveName = save.name;
        where.saveReason = SaveReason::Chosen;
    }
    return where;
}

std::string Studio::settingsPath(const std::string& suffix) const {
    const FileLocations where = files();
    // A save's snapshot lies beside the save's other files.
    return suffix.empty() ? where.settingsFile : where.saveBase() + suffix + ".ini";
}

std::string Studio::settingsFileForWriting() {
    const std::string file = settingsPath();
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) std::filesystem::create_directories(folder, ec);
    return file;
}

void Studio::saveCurrentSettings() {
    try {
        WriteIniFile(panel_, settingsFileForWriting(), currentStyle_);
        settingsSaved();
    } catch (const WriteError& e) {
        settingsNotSaved(e, "");
    }
}

void Studio::settingsNotSaved(const WriteError& error, const std::string& style) {
    std::string whose = "Settings";
    if (!style.empty()) {
        const int position = styleIndex(style);
        whose += " of " + (position >= 0 ? std::string(styleList()[static_cast<std::size_t>(position)].caption)
                                         : "\"" + style + "\"");
    }
    const std::string reason = error.error() != 0 ? std::strerror(error.error()) : "unknown reason";
    const std::string text = whose + " could not be saved to " + error.path() + ": " + reason;
    // Once: a run that cannot save at every start says it at the first, until a write works.
    if (text == settingsFailureShown_) return;
    settingsFailureShown_ = text;
    panel_.label("StatusBar1").setCaption(text);
}

}  // namespace quill

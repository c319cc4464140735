// Where the Studio's files live: the settings file (and settings that cannot be written),
// the folder "Save" writes into, and the folders the file dialogs start in.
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
    const std::string chosen =
        !saveFolder_.empty() && std::filesystem::is_directory(saveFolder_, ec) ? saveFolder_ : "";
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

namespace {

bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// A folder's name without the separator at its end (the root keeps its own).
std::string withoutEndSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

void Studio::noteFileWritten(const std::string& file, bool exported) {
    lastSaved_ = file;
    if (exported) lastExportFolder_ = std::filesystem::path(file).parent_path().string();
}

std::string Studio::lastSavedFolder() const {
    if (!lastSaved_.empty()) {
        const std::string folder = std::filesystem::path(lastSaved_).parent_path().string();
        if (isFolder(folder)) return folder;
    }
    const std::string save = withoutEndSeparator(files().saveFolder);
    return isFolder(save) ? save : std::string();
}

std::string Studio::exportFolder() {
    if (isFolder(lastExportFolder_)) return lastExportFolder_;
    const std::string save = withoutEndSeparator(files().saveFolder);
    if (save.empty()) return {};
    std::error_code ec;
    // An installed program's pictures folder does not exist before the first save.
    if (!std::filesystem::exists(save, ec)) std::filesystem::create_directories(save, ec);
    return isFolder(save) ? save : std::string();
}

std::string Studio::settingsFileForWriting() {
    const std::string file = settingsPath();
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::exists(folder, ec))
        std::filesystem::create_directories(folder, ec);
    return file;
}

void Studio::setSaveFolder(const std::string& folder, bool remember) {
    saveFolder_ = folder;
    if (!remember) return;
    // A settings file that cannot be written keeps the choice for this session only.
    try {
        WriteIniSaveFolder(settingsFileForWriting(), folder);
        settingsSaved();
        panel_.label(StatusBar1).setCaption("Save writes into " + folder + " from now on");
    } catch (const WriteError& e) {
        settingsFailureShown_.clear();
        settingsNotSaved(e, "");
        Label& status = panel_.label(StatusBar1);
        std::string why = status.caption();
        if (!why.empty()) why[0] = 's';  // "Settings could not be saved ..." within the sentence
        status.setCaption("Save writes into " + folder + " until the window closes; " + why);
    }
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
        whose +=
            " of " + (position >= 0 ? std::string(styleList()[static_cast<std::size_t>(position)].caption)
                                    : "\"" + style + "\"");
    }
    const std::string reason = error.error() != 0 ? std::strerror(error.error()) : "unknown reason";
    const std::string text = whose + " could not be saved to " + error.path() + ": " + reason;
    // Once: a run that cannot save at every start says it at the first, until a write works.
    if (text == settingsFailureShown_) return;
    settingsFailureShown_ = text;
    panel_.label(StatusBar1).setCaption(text);
}

}  // namespace quill

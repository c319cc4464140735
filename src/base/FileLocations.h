#pragma once
// Where the program keeps its files. A copy in a folder of its own (a build tree, an
// unpacked copy, any folder holding its settings file) keeps everything beside itself; an
// installed copy keeps its settings in the user's configuration folder and saves into the
// user's pictures folder, so that it never writes into the folder it was installed to.
// The window and the renderer decide through locateFiles, so they always agree.
#include <optional>
#include <string>

namespace quill {

// The variables the decision reads; unset ones are nullopt.
struct Environment {
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::optional<std::string> xdgPicturesDir;
    std::optional<std::string> xdgDataHome = std::nullopt;
    // This process's variables; a missing HOME is taken from the password database.
    static Environment fromProcess();
};

enum class FilesMode { Portable, Installed };
enum class SaveReason { Portable, Installed, Chosen };

struct FileLocations {
    FilesMode mode = FilesMode::Portable;
    SaveReason saveReason = SaveReason::Portable;
    std::string settingsFile;   // the main settings file
    std::string pathFile;       // the start-up path file
    std::string saveFolder;     // where "Save" writes; ends with '/'
    std::string saveName;       // the name saves are called after ("quillora")
    std::string dataFolder;     // the installed data folder; empty in portable mode
    std::string historyFolder;  // the kept pictures (View > History); ends with '/'

    // The saves' full name before the stamp: saveFolder + saveName.
    std::string saveBase() const { return saveFolder + saveName; }
    // One line each: the three files, the history folder and why, as `quillora-render --where` prints them.
    std::string describe() const;
};

// programFolder holds the program; programName is what its files are called beside it
// (the program file's name without its extension, "quillora" for the renderer). Installed
// means <programFolder>/../share/quillora is a folder and no <programName>.ini lies beside
// the program. The history lies in history/ beside the settings file (portable), or in
// $XDG_DATA_HOME/QuIlLora/history/ (~/.local/share) when installed. A non-empty chosenSaveFolder wins over
// both modes' save folder.
FileLocations locateFiles(const std::string& programFolder, const std::string& programName,
                          const Environment& env, const std::string& chosenSaveFolder = "");

// Portable mode regardless of any installation (the tests' and the renderer's workspaces).
FileLocations portableFiles(const std::string& programFolder, const std::string& programName,
                            const std::string& chosenSaveFolder = "");

// XDG_PICTURES_DIR as a user-dirs.dirs file sets it ("$HOME/Pictures" or an absolute path);
// nullopt when the file does not set it usably.
std::optional<std::string> picturesDirFromUserDirs(const std::string& content, const std::string& home);

}  // namespace quill

/*
 * Decides where the settings file, the start-up path file, the saves and the history live.
 * Environment::fromProcess reads the process's variables once, and locateFiles takes them as a
 * value, so it can also be given any other environment. locateFiles first asks isInstalled whether
 * the program sits in an installed layout; if not, portableFiles puts everything beside the
 * program. An installed copy resolves the configuration, data and pictures folders, each from its
 * variable when absolute, else from the home folder, and for pictures from user-dirs.dirs in
 * between. A chosen save folder wins in either mode.
 */
#include "base/FileLocations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/FileIo.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "QuIlLora";
constexpr const char* kInstalledName = "quillora";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// An empty folder yields the bare name, so files land in the working folder; a trailing slash is
// not doubled: "/a/" and "/a" with "b" both give "/a/b".
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Gives the trailing '/' that saveFolder and historyFolder promise; "" stays "" rather than
// turning into the root "/".
std::string asFolder(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

// Only absolute values count: a relative one would move with the working folder.
std::optional<std::string> absoluteOrNothing(const std::optional<std::string>& value) {
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    return value;
}

// Without any home the files go to the temporary folder rather than into the installation.
std::string homeOf(const Environment& env) {
    if (const auto home = absoluteOrNothing(env.home)) return *home;
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    // When the temporary folder cannot be found, "/tmp" is the last resort.
    return ec ? std::string("/tmp") : temp.string();
}

std::string configHome(const Environment& env) {
    if (const auto config = absoluteOrNothing(env.xdgConfigHome)) return *config;
    return join(homeOf(env), ".config");
}

std::string dataHome(const Environment& env) {
    if (const auto data = absoluteOrNothing(env.xdgDataHome)) return *data;
    return join(homeOf(env), ".local/share");
}

std::string picturesHome(const Environment& env) {
    if (const auto pictures = absoluteOrNothing(env.xdgPicturesDir)) return *pictures;
    std::string content;
    int err = 0;
    // A user-dirs.dirs that is missing, unreadable or without a usable entry falls through to
    // Pictures under the home folder.
    if (readRegularFile(join(configHome(env), "user-dirs.dirs"), content, err) == ReadOutcome::Read) {
        if (auto pictures = picturesDirFromUserDirs(content, homeOf(env))) return *pictures;
    }
    return join(homeOf(env), "Pictures");
}

bool isInstalled(const std::string& programFolder, const std::string& programName, std::string& dataFolder) {
    std::error_code ec;
    // An empty program folder stands for the working folder; lexically_normal folds the "..", so
    // "/usr/bin" gives "/usr/share/quillora" without asking the file system.
    const fs::path folder = programFolder.empty() ? fs::path(".") : fs::path(programFolder);
    const fs::path data = (folder / ".." / "share" / "quillora").lexically_normal();
    // is_directory is false on an error too, so a share folder that cannot be examined means
    // portable.
    if (!fs::is_directory(data, ec)) return false;
    // A settings file beside the program makes any copy portable, installed or not.
    if (fs::exists(folder / (programName + ".ini"), ec) || ec) return false;
    // dataFolder is written only on the installed answer.
    dataFolder = data.string();
    return true;
}

}  // namespace

Environment Environment::fromProcess() {
    Environment env;
    env.xdgConfigHome = variable("XDG_CONFIG_HOME");
    env.home = variable("HOME");
    env.xdgPicturesDir = variable("XDG_PICTURES_DIR");
    env.xdgDataHome = variable("XDG_DATA_HOME");
    // The password database is asked only when HOME is unset or empty; the buffer holds the
    // entry's strings, and any failure leaves home as it was.
    if (!env.home || env.home->empty()) {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir)
            env.home = std::string(found->pw_dir);
    }
    return env;
}

std::optional<std::string> picturesDirFromUserDirs(const std::string& content, const std::string& home) {
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string_view line(content.data() + start, end - start);
        // Moving past the newline ends the loop after a last line that has none.
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        // Each line carrying the key returns, so only the first one counts: a malformed one gives
        // nullopt without later lines being tried.
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        // The file's own form: one double-quoted value, "$HOME/..." or an absolute path.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::nullopt;
        std::string value(line.substr(1, line.size() - 2));
        // Only "$HOME" alone or followed by '/' is expanded, five characters replaced:
        // "$HOME/Pics" with home "/home/u" gives "/home/u/Pics", while "$HOMEX" is left and fails
        // the absolute test.
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) value.replace(0, 5, home);
        // A relative value, or an expansion left empty, is not usable.
        if (value.empty() || value.front() != '/') return std::nullopt;
        return value;
    }
    return std::nullopt;
}

FileLocations portableFiles(const std::string& programFolder, const std::string& programName,
                            const std::string& chosenSaveFolder) {
    FileLocations files;
    // The settings and path files take the program's own name, and history/ lies beside the
    // program; saveReason stays Portable unless a folder was chosen.
    files.settingsFile = join(programFolder, programName + ".ini");
    files.pathFile = join(programFolder, programName + ".curve");
    files.saveFolder = asFolder(programFolder);
    files.saveName = programName;
    files.historyFolder = asFolder(join(programFolder, "history"));
    if (!chosenSaveFolder.empty()) {
        files.saveFolder = asFolder(chosenSaveFolder);
        files.saveReason = SaveReason::Chosen;
    }
    return files;
}

FileLocations locateFiles(const std::string& programFolder, const std::string& programName,
                          const Environment& env, const std::string& chosenSaveFolder) {
    std::string dataFolder;
    if (!isInstalled(programFolder, programName, dataFolder))
        return portableFiles(programFolder, programName, chosenSaveFolder);
    FileLocations files;
    files.mode = FilesMode::Installed;
    files.dataFolder = dataFolder;
    // Installed files go by the fixed name, whatever programName is:
    // <config>/QuIlLora/quillora.ini and .curve.
    const std::string settingsFolder = join(configHome(env), kFolderName);
    files.settingsFile = join(settingsFolder, std::string(kInstalledName) + ".ini");
    files.pathFile = join(settingsFolder, std::string(kInstalledName) + ".curve");
    files.saveName = kInstalledName;
    // The history goes under the data folder, apart from the settings.
    files.historyFolder = asFolder(join(join(dataHome(env), kFolderName), "history"));
    if (chosenSaveFolder.empty()) {
        files.saveFolder = asFolder(join(picturesHome(env), kFolderName));
        files.saveReason = SaveReason::Installed;
    } else {
        files.saveFolder = asFolder(chosenSaveFolder);
        files.saveReason = SaveReason::Chosen;
    }
    return files;
}

std::string FileLocations::describe() const {
    // The explanation line names the data folder only in installed mode, where it is set.
    std::string why = mode == FilesMode::Installed
                          ? "installed (data folder " + dataFolder + ", no settings file beside the program)"
                          : "portable (everything beside the program)";
    if (saveReason == SaveReason::Chosen) why += "; saves go to the chosen folder";
    return "settings file  " + settingsFile + "\npath file      " + pathFile + "\nsave folder    " +
           saveFolder + "\nhistory folder " + historyFolder + "\nwhy            " + why + "\n";
}

}  // namespace quill

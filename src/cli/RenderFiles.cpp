#include "cli/RenderFiles.h"

#include <filesystem>

#include "settings/SettingsFile.h"

namespace quill {

FileLocations renderFiles(const std::string& exeDir) {
    const Environment env = Environment::fromProcess();
    FileLocations plain = locateFiles(exeDir, "quillora", env);
    // The window's "Save to folder..." choice, stored in its settings file, wins while it exists.
    const std::string chosen = ReadIniSaveFolder(plain.settingsFile);
    std::error_code ec;
    if (chosen.empty() || !std::filesystem::is_directory(chosen, ec)) return plain;
    return locateFiles(exeDir, "quillora", env, chosen);
}

}  // namespace quill

#pragma once
// Copies of the user's settings of a style, kept before an opened recipe, settings file or
// example replaces them: in a folder of their own beside the settings file, named by the
// moment they were taken, the newest kKeptSnapshots kept.
#include <string>

namespace quill {

inline constexpr int kKeptSnapshots = 20;

// "<settings file without .ini>_before": quillora.ini keeps them in quillora_before/.
std::string snapshotFolder(const std::string& settingsFile);

// Writes text as "<stamp>_<what>.ini" in the snapshot folder (made when missing; a number
// follows the stamp, "-2", "-3", when the name is taken, so no snapshot is replaced), then
// removes the snapshots of that folder beyond the newest kKeptSnapshots. Only names of that
// form are counted or removed; other files in the folder are left alone. Returns the new
// file's name. A snapshot that cannot be written throws WriteError.
std::string keepSnapshot(const std::string& settingsFile, const std::string& stamp, const std::string& what,
                         const std::string& text);

}  // namespace quill

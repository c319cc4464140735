#pragma once
// The window's own on/off choices (View > Show path and endpoints), kept in the settings
// file's common section. They are not keys of the settings table, so no snapshot, recipe
// or style section carries them, and the renderer never reads them.
#include <string>

namespace quill {

bool ReadIniWindowOption(const std::string& iniPath, const std::string& key, bool fallback);
// Throws WriteError, leaving the file as it was, when it cannot be written.
void WriteIniWindowOption(const std::string& iniPath, const std::string& key, bool on);

}  // namespace quill

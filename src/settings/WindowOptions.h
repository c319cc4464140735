#pragma once
// The window's own choices (View > Show path and endpoints, Picture > Threads), kept in the settings
// file's common section. They are not keys of the settings table, so no snapshot, recipe
// or style section carries them, and the renderer never reads them.
#include <string>

namespace quill {

bool ReadIniWindowOption(const std::string& iniPath, const std::string& key, bool fallback);
// Throws WriteError, leaving the file as it was, when it cannot be written.
void WriteIniWindowOption(const std::string& iniPath, const std::string& key, bool on);
// The same for a whole number (Picture > Threads).
int ReadIniWindowNumber(const std::string& iniPath, const std::string& key, int fallback);
void WriteIniWindowNumber(const std::string& iniPath, const std::string& key, int value);

}  // namespace quill

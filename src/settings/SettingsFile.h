#pragma once
// The settings file: section "start" and one section per style, loaded into and saved from
// the controls.
#include <string>

namespace quill {

class ControlPanel;
class IniFile;

// The program file's path with its extension replaced by suffix + ".ini" (a program file
// without extension gets it appended).
std::string settingsFileName(const std::string& programPath, const std::string& suffix);

// "style" of section "start"; "sine" when missing.
std::string ReadIniCurrentStyle(const std::string& iniPath);
// Writes "style" of section "start". Throws WriteError when the file cannot be written.
void WriteIniCurrentStyle(const std::string& iniPath, const std::string& style);
// "saveFolder" of section "start": where "Save" writes; "" when none was chosen.
std::string ReadIniSaveFolder(const std::string& iniPath);
// Writes "saveFolder" of section "start". Throws WriteError when the file cannot be written.
void WriteIniSaveFolder(const std::string& iniPath, const std::string& folder);
// Loads "start" and the style's section into the controls, in the loading order.
void ReadIniFile(ControlPanel& panel, const std::string& iniPath, const std::string& style);
// Saves the controls as "start" plus the style's section: one write, replaced atomically.
// Throws WriteError ("Unable to write to <path>") and leaves the old file intact.
void WriteIniFile(const ControlPanel& panel, const std::string& iniPath, const std::string& style);

// The same two steps on a document in memory.
void loadSettings(ControlPanel& panel, const IniFile& ini, const std::string& style);
void storeSettings(const ControlPanel& panel, IniFile& ini, const std::string& style);
// What WriteIniFile would write to a new, empty file.
std::string settingsText(const ControlPanel& panel, const std::string& style);

}  // namespace quill

#pragma once
// The names of one save: the program's folder, its base (the program file without its
// extension), the program's name, and the time stamp that all three files share.
#include <string>
#include <string_view>

namespace quill {

struct StampTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// "yyyymmdd_hh_nn_ss__zzz", 24-hour clock: 20240305_14_07_09__042.
std::string saveStamp(const StampTime& t);

// Whether a file name is one a save makes for `name`: name, a stamp, then ".svg", ".curve"
// or ".ini" (quillora20240305_14_07_09__042.svg for "quillora").
bool isSaveFileName(std::string_view file, std::string_view name);

struct SaveNames {
    std::string folder;  // ends with the path separator; empty for a bare file name
    std::string base;    // the program file's full path without its extension
    std::string name;    // base without folder
};

// The extension is the last '.' part of the file's name; a name that only begins with a dot
// (".quill") has none.
SaveNames saveNamesFor(const std::string& programPath);

}  // namespace quill

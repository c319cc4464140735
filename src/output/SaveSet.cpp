/*
 * Builds the names a save uses. saveStamp formats a time as a zero-padded stamp. isSaveFileName
 * checks that a file name is the program name, then that stamp pattern, then one of three
 * extensions. saveNamesFor splits the program path into folder, base without extension, and bare
 * name.
 */
#include "output/SaveSet.h"

#include <algorithm>
#include <charconv>

namespace quill {

namespace {

// At least `digits` digits, zero-padded; a negative field (a broken clock) reads as 0.
void appendPadded(std::string& out, int value, int digits) {
    char buffer[16];
    // Negative fields become 0. A value with more digits than `digits` is kept whole, not cut, so
    // the year 12345 writes five digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::max(value, 0));
    const auto size = static_cast<int>(result.ptr - buffer);
    if (size < digits) out.append(static_cast<std::size_t>(digits - size), '0');
    out.append(buffer, result.ptr);
}

// Returns the index just past the last separator, or 0 when there is none. On Windows ':' also
// counts, so "C:quill.exe" has folder "C:".
std::size_t folderEnd(const std::string& path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\:");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string saveStamp(const StampTime& t) {
    std::string s;
    // Four plus five two-digit fields, four single '_', "__" and three millisecond digits: 22
    // characters when no field overflows its width.
    s.reserve(22);
    appendPadded(s, t.year, 4);
    appendPadded(s, t.month, 2);
    appendPadded(s, t.day, 2);
    s += '_';
    appendPadded(s, t.hour, 2);
    s += '_';
    appendPadded(s, t.minute, 2);
    s += '_';
    appendPadded(s, t.second, 2);
    s += "__";
    appendPadded(s, t.millisecond, 3);
    return s;
}

bool isSaveFileName(std::string_view file, std::string_view name) {
    // Each 'd' matches any digit; every other character must match literally.
    static constexpr std::string_view kStampForm = "dddddddd_dd_dd_dd__ddd";
    // Checking the length first keeps the stamp substring and the per-character loop in range.
    if (file.size() < name.size() + kStampForm.size() || file.substr(0, name.size()) != name) return false;
    const std::string_view stamp = file.substr(name.size(), kStampForm.size());
    for (std::size_t i = 0; i < kStampForm.size(); ++i)
        if (kStampForm[i] == 'd' ? stamp[i] < '0' || stamp[i] > '9' : stamp[i] != kStampForm[i]) return false;
    const std::string_view ext = file.substr(name.size() + kStampForm.size());
    return ext == ".svg" || ext == ".curve" || ext == ".ini";
}

SaveNames saveNamesFor(const std::string& programPath) {
    SaveNames names;
    const std::size_t nameStart = folderEnd(programPath);
    names.folder = programPath.substr(0, nameStart);
    const std::size_t dot = programPath.find_last_of('.');
    // A dot in the folder part, or a dot that only begins the name, is no extension: "/opt/.quill"
    // has nameStart 5 and dot 5, so base stays the whole path.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    names.base = hasExtension ? programPath.substr(0, dot) : programPath;
    names.name = names.base.substr(nameStart);
    return names;
}

}  // namespace quill

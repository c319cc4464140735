#pragma once
// Whole-file reading and the safe replacement of a file the program rewrites.
#include <cstddef>
#include <optional>
#include <string>

namespace quill {

// The largest settings file the program reads: hundreds of times any real one, and a bound on
// the time and memory a file can claim.
constexpr std::size_t kMaxSettingsBytes = std::size_t{16} << 20;
constexpr const char* kMaxSettingsText = "16 MB";

// The file's bytes; nullopt when it does not exist, cannot be read or is larger than
// kMaxSettingsBytes (it is then read as no settings at all).
std::optional<std::string> readTextFile(const std::string& path);

// The bytes of a file about to be replaced: "" when there is no file yet. A file that
// exists but cannot be read, or is larger than kMaxSettingsBytes (EFBIG), throws WriteError,
// so that rewriting it never drops content.
std::string readFileForRewrite(const std::string& path);

// Writes the content through an AtomicFile, keeping an existing file's permission bits. A
// read-only file or folder, or a failed write, throws WriteError("Unable to write to " +
// full path + " (" + reason + ")") and leaves the old file and no temporary.
void replaceFile(const std::string& path, const std::string& content);

}  // namespace quill

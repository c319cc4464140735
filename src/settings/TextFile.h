#pragma once
// Whole-file reading and the safe replacement of a file the program rewrites.
#include <optional>
#include <string>

namespace quill {

// The file's bytes; nullopt when it does not exist or cannot be read.
std::optional<std::string> readTextFile(const std::string& path);

// The bytes of a file about to be replaced: "" when there is no file yet. A file that
// exists but cannot be read throws WriteError, so that rewriting it never drops content.
std::string readFileForRewrite(const std::string& path);

// Writes the content through an AtomicFile, keeping an existing file's permission bits. A
// read-only file or folder, or a failed write, throws WriteError("Unable to write to " +
// full path + " (" + reason + ")") and leaves the old file and no temporary.
void replaceFile(const std::string& path, const std::string& content);

}  // namespace quill

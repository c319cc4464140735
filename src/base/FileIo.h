#pragma once
// Reading a file whole and replacing one safely: the two file habits every writer of the
// program shares (settings file, path files).
#include <sys/types.h>

#include <string>
#include <string_view>

namespace quill {

enum class ReadOutcome { Missing, Unreadable, Read };

// Reads a regular file whole. It never blocks: a pipe or a device where a file belongs is
// Unreadable, like a folder. err holds the errno of an Unreadable outcome.
ReadOutcome readRegularFile(const std::string& path, std::string& out, int& err);

// The file a name stands for: a symbolic link is followed, so that replacing the file
// keeps the link a link.
std::string linkTarget(const std::string& path);

// The permission bits a new file gets under the process's umask.
mode_t newFileMode();

// Writes the content to a fresh temporary file beside target, with the given permission
// bits, syncs it and renames it over target. Returns 0, or the errno of the failure; the
// temporary file never stays behind and target keeps its old contents on failure.
int replaceWith(const std::string& target, mode_t mode, std::string_view content);

}  // namespace quill

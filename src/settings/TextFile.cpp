#include "settings/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/Errors.h"
#include "base/FileIo.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

std::string fullPath(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (p.is_absolute()) return path;
    const fs::path abs = fs::absolute(p, ec);
    return ec ? path : abs.string();
}

// 0 when the file or folder may be written, else why not (an errno). access() lets root
// write anything; the program still honours a file or folder that has been made read-only,
// as it would for anyone else.
int writeProblem(const std::string& path) {
    if (::geteuid() != 0) return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? 0 : EACCES;
}

}  // namespace

std::optional<std::string> readTextFile(const std::string& path) {
    std::string content;
    int err = 0;
    if (readRegularFile(path, content, err) != ReadOutcome::Read) return std::nullopt;
    return content;
}

std::string readFileForRewrite(const std::string& path) {
    std::string content;
    int err = 0;
    switch (readRegularFile(linkTarget(path), content, err)) {
        case ReadOutcome::Missing:
            return "";
        case ReadOutcome::Read:
            return content;
        case ReadOutcome::Unreadable:
            break;
    }
    throw WriteError(fullPath(path), err);
}

void replaceFile(const std::string& path, const std::string& content) {
    const std::string target = linkTarget(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) throw WriteError(fullPath(path), S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (exists) {
        if (const int problem = writeProblem(target)) throw WriteError(fullPath(path), problem);
    }
    const fs::path folder = fs::path(target).parent_path();
    if (const int problem = writeProblem(folder.empty() ? "." : folder.string()))
        throw WriteError(fullPath(path), problem);

    const mode_t mode = exists ? static_cast<mode_t>(st.st_mode & 07777) : newFileMode();
    if (const int problem = replaceWith(target, mode, content)) throw WriteError(fullPath(path), problem);
}

}  // namespace quill

/*
 * Reads whole files with a size cap and reports write failures by absolute path. Plain reads turn
 * every failure into nullopt. A read meant for a rewrite follows a link to its target and throws
 * on anything but a missing file, so a later replaceFile never overwrites content it could not
 * see.
 */
#include "settings/TextFile.h"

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
    // If the path cannot be made absolute, the message falls back to the path as given.
    return ec ? path : abs.string();
}

}  // namespace

std::optional<std::string> readTextFile(const std::string& path) {
    std::string content;
    int err = 0;
    if (readRegularFile(path, content, err, kMaxSettingsBytes) != ReadOutcome::Read) return std::nullopt;
    return content;
}

std::string readFileForRewrite(const std::string& path) {
    std::string content;
    int err = 0;
    switch (readRegularFile(linkTarget(path), content, err, kMaxSettingsBytes)) {
        // A missing file counts as empty, so the first save simply creates it.
        case ReadOutcome::Missing:
            return "";
        case ReadOutcome::Read:
            return content;
        case ReadOutcome::Unreadable:
            break;
    }
    // err holds the reason readRegularFile reported for the unreadable or oversized file.
    throw WriteError(fullPath(path), err);
}

void replaceFile(const std::string& path, const std::string& content) {
    if (const int err = writeFileAtomically(path, content)) throw WriteError(fullPath(path), err);
}

}  // namespace quill

#include "settings/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "base/Errors.h"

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

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

enum class ReadOutcome { Missing, Unreadable, Read };

ReadOutcome readAll(const std::string& path, std::string& out) {
    // Not blocking: a named pipe put where the settings file belongs would otherwise hold
    // start-up until some other program opened it for writing. It is refused just below.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadOutcome::Unreadable;
    std::vector<char> buffer(1 << 16);
    out.clear();
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n == 0) return ReadOutcome::Read;
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadOutcome::Unreadable;
        }
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

// access() lets root write anything; the program still honours a file or folder that has
// been made read-only, as it would for anyone else.
bool writable(const std::string& path) {
    if (::geteuid() != 0) return ::access(path.c_str(), W_OK) == 0;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool writeAll(int fd, const std::string& content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file the name stands for: a symbolic link is followed, so the link stays a link.
std::string realTarget(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path target = fs::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

bool writeTemporary(const std::string& target, mode_t mode, const std::string& content, std::string& tmp) {
    std::string pattern = target + ".tmpXXXXXX";
    Descriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) return false;
    tmp = pattern;
    return ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), content) && ::fsync(fd.get()) == 0 &&
           fd.close();
}

}  // namespace

std::optional<std::string> readTextFile(const std::string& path) {
    std::string content;
    if (readAll(path, content) != ReadOutcome::Read) return std::nullopt;
    return content;
}

std::string readFileForRewrite(const std::string& path) {
    std::string content;
    switch (readAll(realTarget(path), content)) {
        case ReadOutcome::Missing:
            return "";
        case ReadOutcome::Read:
            return content;
        case ReadOutcome::Unreadable:
            break;
    }
    throw WriteError(fullPath(path));
}

void replaceFile(const std::string& path, const std::string& content) {
    const std::string target = realTarget(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || !writable(target))) throw WriteError(fullPath(path));
    const fs::path folder = fs::path(target).parent_path();
    if (!writable(folder.empty() ? "." : folder.string())) throw WriteError(fullPath(path));

    const mode_t mode = exists ? static_cast<mode_t>(st.st_mode & 07777) : newFileMode();
    std::string tmp;
    if (!writeTemporary(target, mode, content, tmp) || ::rename(tmp.c_str(), target.c_str()) != 0) {
        if (!tmp.empty()) ::unlink(tmp.c_str());
        throw WriteError(fullPath(path));
    }
}

}  // namespace quill

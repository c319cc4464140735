#include "base/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace quill {
namespace {

namespace fs = std::filesystem;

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

bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::size_t kMaxStem = 200;  // keeps the temporary name within NAME_MAX

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string randomLetters() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[8];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<unsigned long long> counter{0};
        unsigned long long v =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 32) ^ (counter++ * 0x9E3779B97F4A7C15ull);
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(v);
            v = (v >> 8) | (v << 56);
        }
    }
    std::string s;
    for (unsigned char b : bytes) s += kLetters[b % (sizeof kLetters - 1)];
    return s;
}

// The temporary files being written, for removeTemporaryFilesNow(): fixed storage and
// lock-free flags, so that a signal handler may read them at any moment.
constexpr int kSlotFree = 0, kSlotFilling = 1, kSlotReady = 2;
struct TempSlot {
    std::atomic<int> state{kSlotFree};
    char path[PATH_MAX];
};
TempSlot g_slots[16];

int registerTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < 16; ++i) {
        int expected = kSlotFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kSlotFilling)) continue;
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].state.store(kSlotReady);
        return i;
    }
    return -1;
}

void releaseTemporary(int slot) {
    if (slot >= 0) g_slots[slot].state.store(kSlotFree);
}

}  // namespace

namespace {

// Opens a regular file for reading; anything else is Unreadable (with err set).
ReadOutcome openRegularFile(const std::string& path, int& fd, std::size_t& fileBytes, int& err) {
    // Not blocking: a named pipe where a file belongs would otherwise hold the program until
    // some other program opened it for writing. It is refused just below.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return err == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return ReadOutcome::Unreadable;
    }
    fileBytes = static_cast<std::size_t>(st.st_size);
    return ReadOutcome::Read;
}

// Reads to the end into buffer, handing over each read.
ReadOutcome readPieces(int fd, std::vector<char>& buffer, const std::function<void(std::string_view)>& take,
                       int& err) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) return ReadOutcome::Read;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return ReadOutcome::Unreadable;
        }
        take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
}

}  // namespace

ReadOutcome readRegularFile(const std::string& path, std::string& out, int& err) {
    int raw = -1;
    std::size_t fileBytes = 0;
    const ReadOutcome opened = openRegularFile(path, raw, fileBytes, err);
    const Descriptor fd(raw);
    if (opened != ReadOutcome::Read) return opened;
    out.clear();
    out.reserve(fileBytes);
    std::vector<char> buffer(1 << 16);
    return readPieces(
        fd.get(), buffer, [&out](std::string_view piece) { out.append(piece); }, err);
}

ReadOutcome readRegularFileInPieces(const std::string& path, std::size_t pieceBytes,
                                    const std::function<void(std::string_view)>& take, std::size_t& fileBytes,
                                    int& err) {
    int raw = -1;
    const ReadOutcome opened = openRegularFile(path, raw, fileBytes, err);
    const Descriptor fd(raw);
    if (opened != ReadOutcome::Read) return opened;
    std::vector<char> buffer(pieceBytes > 0 ? pieceBytes : 1);
    return readPieces(fd.get(), buffer, take, err);
}

std::string linkTarget(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    // Only a link to an existing regular file is followed: a dangling link, or one to a
    // folder or device, is not a file the user asked to have written through.
    if (!fs::is_regular_file(path, ec)) return path;
    const fs::path target = fs::canonical(path, ec);
    return ec ? path : target.string();
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool writablePath(const std::string& path) {
    if (::geteuid() != 0) return ::access(path.c_str(), W_OK) == 0;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() {
    discard();
}

int AtomicFile::open() {
    target_ = linkTarget(target_);
    struct stat st {};
    mode_t mode = newFileMode();
    // A dangling link is not followed (linkTarget left it): the new file takes its place.
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (!S_ISREG(st.st_mode)) return EINVAL;
        if (!writablePath(target_)) return EACCES;
        mode = static_cast<mode_t>(st.st_mode & 07777);
    } else if (errno != ENOENT) {
        return errno;
    }
    const std::string folder = folderOf(target_);
    struct stat fst {};
    if (::stat(folder.c_str(), &fst) != 0) return errno;
    if (!S_ISDIR(fst.st_mode)) return ENOTDIR;
    if (!writablePath(folder)) return EACCES;
    return create(mode);
}

int AtomicFile::open(mode_t mode) {
    return create(mode);
}

int AtomicFile::create(mode_t mode) {
    discard();
    const std::size_t slash = target_.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = target_.substr(nameStart);
    if (name.empty()) return EISDIR;
    const std::string prefix = target_.substr(0, nameStart) + "." + name.substr(0, kMaxStem) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = prefix + randomLetters() + ".tmp";
        // O_EXCL: the name is ours alone; O_NOFOLLOW: a link planted at it is never followed.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        // Held until the file is committed or removed: a sweep of stale temporary files leaves
        // a live writer's file. Between the create and the lock a sweep may have taken the
        // file (it was not locked yet); then another name is tried.
        struct stat mine {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &mine) != 0 ||
            ::lstat(temp.c_str(), &named) != 0 || mine.st_dev != named.st_dev ||
            mine.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        temp_ = std::move(temp);
        slot_ = registerTemporary(temp_);
        // The mode is set on the descriptor, so the umask has no say and the bits are exact.
        if (::fchmod(fd_, mode) != 0) {
            const int err = errno;
            discard();
            return err;
        }
        return 0;
    }
    return EEXIST;
}

int AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    if (!writeAll(fd_, bytes)) return errno;
    return 0;
}

int AtomicFile::commit() {
    if (fd_ < 0) return EBADF;
    int err = 0;
    if (::fsync(fd_) != 0) err = errno;
    // Renamed while still locked, so that no sweep takes the file between close and rename.
    if (!err && ::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
    if (err) {
        discard();
        return err;
    }
    releaseTemporary(slot_);
    slot_ = -1;
    temp_.clear();
    // The bytes are synced and in place: closing can no longer lose them.
    ::close(fd_);
    fd_ = -1;
    // The rename is only durable once the folder is: a crash could otherwise bring back the
    // old file, or no file, after the program reported success.
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0 && errno == EIO) err = EIO;
        ::close(dir);
    }
    return err;
}

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    releaseTemporary(slot_);
    slot_ = -1;
}

int replaceWith(const std::string& target, mode_t mode, std::string_view content) {
    AtomicFile file(target);
    if (const int err = file.open(mode)) return err;
    if (const int err = file.write(content)) return err;
    return file.commit();
}

int writeFileAtomically(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    if (const int err = file.open()) return err;
    if (const int err = file.write(content)) return err;
    return file.commit();
}

void removeTemporaryFilesNow() noexcept {
    for (TempSlot& slot : g_slots)
        if (slot.state.load() == kSlotReady) ::unlink(slot.path);
}

namespace {

extern "C" void removeTemporariesAndStop(int sig) {
    removeTemporaryFilesNow();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

void removeTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndStop;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

std::optional<std::string_view> temporaryFileTarget(std::string_view fileName) {
    // ".", NAME, ".", 8 letters, ".tmp"
    constexpr std::size_t kTail = 1 + 8 + 4;
    if (fileName.size() < 2 + kTail || fileName.front() != '.' ||
        fileName.substr(fileName.size() - 4) != ".tmp" || fileName[fileName.size() - kTail] != '.')
        return std::nullopt;
    for (const char ch : fileName.substr(fileName.size() - 12, 8))
        if (!std::isalnum(static_cast<unsigned char>(ch))) return std::nullopt;
    return fileName.substr(1, fileName.size() - 1 - kTail);
}

void removeStaleTemporariesIn(const std::string& folder,
                              const std::function<bool(std::string_view name)>& ours) {
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<std::string_view> target = temporaryFileTarget(name);
        if (!target || !ours(*target)) continue;
        const std::string path = it->path().string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // A live writer holds the lock until its file is renamed into place or removed.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

void removeStaleTemporaries(const std::string& target) {
    const std::string resolved = linkTarget(target);
    const std::size_t slash = resolved.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string stem = resolved.substr(nameStart).substr(0, kMaxStem);
    removeStaleTemporariesIn(folderOf(resolved), [&](std::string_view name) { return name == stem; });
}

}  // namespace quill

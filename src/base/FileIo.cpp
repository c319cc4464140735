#include "base/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/TemporaryEntries.h"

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
        err = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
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

ReadOutcome readRegularFile(const std::string& path, std::string& out, int& err, std::size_t maxBytes) {
    int raw = -1;
    std::size_t fileBytes = 0;
    const ReadOutcome opened = openRegularFile(path, raw, fileBytes, err);
    const Descriptor fd(raw);
    if (opened != ReadOutcome::Read) return opened;
    if (fileBytes > maxBytes) {
        err = EFBIG;
        return ReadOutcome::Unreadable;
    }
    out.clear();
    out.reserve(fileBytes);
    std::vector<char> buffer(1 << 16);
    const ReadOutcome read = readPieces(
        fd.get(), buffer, [&out](std::string_view piece) { out.append(piece); }, err);
    // A file that grew while it was read is held to the same bound.
    if (read == ReadOutcome::Read && out.size() > maxBytes) {
        out.clear();
        err = EFBIG;
        return ReadOutcome::Unreadable;
    }
    return read;
}

ReadOutcome readRegularFileStart(const std::string& path, std::size_t bytes, std::string& out, int& err) {
    int raw = -1;
    std::size_t fileBytes = 0;
    const ReadOutcome opened = openRegularFile(path, raw, fileBytes, err);
    const Descriptor fd(raw);
    if (opened != ReadOutcome::Read) return opened;
    out.assign(bytes, '\0');
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::read(fd.get(), out.data() + got, bytes - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            out.clear();
            return ReadOutcome::Unreadable;
        }
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return ReadOutcome::Read;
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

std::optional<mode_t> umaskFromStatus(std::string_view status) {
    constexpr std::string_view kKey = "\nUmask:";
    const std::size_t at = status.find(kKey);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t i = at + kKey.size();
    while (i < status.size() && (status[i] == ' ' || status[i] == '\t')) ++i;
    mode_t mask = 0;
    const std::size_t first = i;
    for (; i < status.size() && status[i] >= '0' && status[i] <= '7' && i - first < 4; ++i)
        mask = static_cast<mode_t>(mask * 8 + static_cast<mode_t>(status[i] - '0'));
    if (i == first || (i < status.size() && status[i] != '\n')) return std::nullopt;
    return mask;
}

mode_t newFileMode() {
    // Read, not set and set back: umask() is process-wide, and another thread creating a
    // file in between would get the wrong permissions.
    std::string status;
    int err = 0;
    std::optional<mode_t> mask;
    if (readRegularFile("/proc/self/status", status, err) == ReadOutcome::Read)
        mask = umaskFromStatus(status);
    if (!mask) {
        // A system without the field (before Linux 4.7): the old way, one caller at a time.
        static std::mutex lock;
        const std::lock_guard<std::mutex> hold(lock);
        mask = ::umask(0);
        ::umask(*mask);
    }
    return static_cast<mode_t>(0666 & ~*mask);
}

bool writablePath(const std::string& path) {
    if (::geteuid() != 0) return ::access(path.c_str(), W_OK) == 0;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// ---- the temporary files a signal handler takes care of ----

namespace detail {

struct TemporaryEntry {
    static constexpr int kFree = 0, kHeld = 1, kArmed = 2;
    std::atomic<int> state{kHeld};
    std::atomic<const std::atomic<bool>*> placing{nullptr};
    std::atomic<TemporaryEntry*> next{nullptr};
    char temporary[PATH_MAX] = {};
    char target[PATH_MAX] = {};
};

namespace {
std::atomic<TemporaryEntry*> g_entries{nullptr};
}  // namespace

TemporaryEntry* claimEntry() {
    for (TemporaryEntry* e = g_entries.load(); e; e = e->next.load()) {
        int expected = TemporaryEntry::kFree;
        if (e->state.compare_exchange_strong(expected, TemporaryEntry::kHeld)) return e;
    }
    // Never freed: a handler may be reading it at any moment. There are only ever as many
    // as files were written at once.
    auto* entry = new TemporaryEntry;
    TemporaryEntry* head = g_entries.load();
    do {
        entry->next.store(head);
    } while (!g_entries.compare_exchange_weak(head, entry));
    return entry;
}

void releaseEntry(TemporaryEntry* entry) noexcept {
    if (!entry) return;
    entry->placing.store(nullptr);
    entry->state.store(TemporaryEntry::kFree);
}

bool nameEntry(TemporaryEntry* entry, const char* temporary, const char* target) noexcept {
    const std::size_t t = std::strlen(temporary), g = target ? std::strlen(target) : 0;
    if (t >= PATH_MAX || g >= PATH_MAX) return false;
    std::memcpy(entry->temporary, temporary, t + 1);
    if (target)
        std::memcpy(entry->target, target, g + 1);
    else
        entry->target[0] = '\0';
    return true;
}

void armEntry(TemporaryEntry* entry) noexcept {
    entry->state.store(TemporaryEntry::kArmed);
}

void disarmEntry(TemporaryEntry* entry) noexcept {
    entry->state.store(TemporaryEntry::kHeld);
}

void tieEntry(TemporaryEntry* entry, const std::atomic<bool>* placing) noexcept {
    entry->placing.store(placing);
}

}  // namespace detail

namespace {

// A stop must not meet a file name coming into being: the handler could look at an entry just
// armed, find no file yet, and the process end with the file made just after. So a name is
// made inside a section that the handler waits for, with the stop signals held back in the
// making thread (so that the handler never waits for its own thread); once a stop has begun,
// no section opens again.
std::atomic<bool> g_stopping{false};
std::atomic<int> g_making{0};

class MakingName {
public:
    MakingName() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
        ::pthread_sigmask(SIG_BLOCK, &stops, &old_);
        g_making.fetch_add(1);
        open_ = !g_stopping.load();
        if (!open_) g_making.fetch_sub(1);
    }
    ~MakingName() {
        if (open_) g_making.fetch_sub(1);
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    MakingName(const MakingName&) = delete;
    MakingName& operator=(const MakingName&) = delete;
    // False once a stop has begun: no name may be made any more.
    bool open() const { return open_; }

private:
    sigset_t old_{};
    bool open_ = false;
};

}  // namespace

void stopMakingFilesNow() noexcept {
    g_stopping.store(true);
    // Names being made in other threads are known to the handler once their sections end.
    while (g_making.load() != 0) {
        const struct timespec pause { 0, 100000 };
        ::nanosleep(&pause, nullptr);
    }
}

void removeTemporaryFilesNow() noexcept {
    using detail::TemporaryEntry;
    for (TemporaryEntry* e = detail::g_entries.load(); e; e = e->next.load()) {
        if (e->state.load() != TemporaryEntry::kArmed) continue;
        // A set whose renames have begun is completed: its members are whole and synced,
        // and a set left half in place is what a stop must never leave. A member already in
        // place has no temporary file any more, and the rename finds nothing.
        const std::atomic<bool>* placing = e->placing.load();
        if (placing && placing->load() && e->target[0] != '\0')
            ::rename(e->temporary, e->target);
        else
            ::unlink(e->temporary);
    }
}

namespace {

extern "C" void removeTemporariesAndStop(int sig) {
    stopMakingFilesNow();
    removeTemporaryFilesNow();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

detail::TemporaryEntry* entryOf(void* entry) {
    return static_cast<detail::TemporaryEntry*>(entry);
}

// Whether the name stands for the file of that identity (not following a link).
bool isFile(const std::string& path, dev_t device, ino_t inode) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

// A temporary file's name beside target: ".NAME.XXXXXXXX.tmp".
std::string temporaryNameFor(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, nameStart) + "." + target.substr(nameStart, kMaxStem) + "." + randomLetters() +
           ".tmp";
}

}  // namespace

void removeTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndStop;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, sig);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

// ---- checking a target, and writing one ----

namespace {

// What may be written at target: 0 with the file to write (a link the user named is
// followed) and the permission bits it will get, or the errno of the refusal.
int examineTarget(std::string& target, NameOrigin origin, mode_t& mode) {
    if (origin == NameOrigin::User) target = linkTarget(target);
    mode = newFileMode();
    struct stat st {};
    // A link at a name the program chose is replaced, never followed; a link the user named
    // is followed only to a regular file (linkTarget), so a dangling one is replaced too.
    const int found =
        origin == NameOrigin::Program ? ::lstat(target.c_str(), &st) : ::stat(target.c_str(), &st);
    if (found == 0) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (S_ISREG(st.st_mode)) {
            if (!writablePath(target)) return EACCES;
            // The permission bits stay; a set-user-ID or set-group-ID bit does not: the new
            // contents are not what someone made privileged.
            mode = static_cast<mode_t>(st.st_mode & 01777);
        } else if (!S_ISLNK(st.st_mode)) {
            return kNotRegularFile;
        }
    } else if (errno != ENOENT) {
        return errno;
    }
    if (target.empty() || target.back() == '/') return EISDIR;
    return checkWritableFolder(folderOf(target));
}

// Syncs the folder, so that a rename in it survives a crash.
int syncFolderNow(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    int err = 0;
    if (::fsync(dir) != 0 && errno == EIO) err = EIO;
    ::close(dir);
    return err;
}

std::mutex g_syncMutex;
std::string g_unsynced;               // the private work folder, whose files die with the run
int g_batches = 0;                    // FolderSyncBatch objects alive
std::vector<std::string> g_deferred;  // folders whose sync waits for FolderSyncBatch::flush

bool unsynced(const std::string& folder) {
    const std::lock_guard lock(g_syncMutex);
    return !g_unsynced.empty() && folder == g_unsynced;
}

// Syncs the folder now, or notes it for the batch's one sync.
int syncFolder(const std::string& folder) {
    {
        const std::lock_guard lock(g_syncMutex);
        if (!g_unsynced.empty() && folder == g_unsynced) return 0;
        if (g_batches > 0) {
            if (std::find(g_deferred.begin(), g_deferred.end(), folder) == g_deferred.end())
                g_deferred.push_back(folder);
            return 0;
        }
    }
    return syncFolderNow(folder);
}

}  // namespace

void setUnsyncedFolder(const std::string& folder) {
    const std::lock_guard lock(g_syncMutex);
    g_unsynced = folder;
}

FolderSyncBatch::FolderSyncBatch() {
    const std::lock_guard lock(g_syncMutex);
    ++g_batches;
}

FolderSyncBatch::~FolderSyncBatch() {
    flush();
    const std::lock_guard lock(g_syncMutex);
    --g_batches;
}

int FolderSyncBatch::flush() {
    std::vector<std::string> folders;
    {
        const std::lock_guard lock(g_syncMutex);
        folders.swap(g_deferred);
    }
    int err = 0;
    for (const std::string& folder : folders)
        if (const int e = syncFolderNow(folder); e && !err) err = e;
    return err;
}

int checkWritableFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (!writablePath(folder.empty() ? "." : folder)) return EACCES;
    return 0;
}

int checkWritable(const std::string& target, NameOrigin origin) {
    std::string resolved = target;
    mode_t mode = 0;
    return examineTarget(resolved, origin, mode);
}

AtomicFile::AtomicFile(std::string target, NameOrigin origin) : target_(std::move(target)), origin_(origin) {}

AtomicFile::~AtomicFile() {
    discard();
}

int AtomicFile::open() {
    mode_t mode = 0;
    if (const int err = examineTarget(target_, origin_, mode)) return err;
    return create(mode);
}

int AtomicFile::open(mode_t mode) {
    return create(mode);
}

int AtomicFile::create(mode_t mode) {
    discard();
    if (target_.empty() || target_.back() == '/') return EISDIR;
    detail::TemporaryEntry* entry = detail::claimEntry();
    entry_ = entry;
    if (set_) detail::tieEntry(entry, static_cast<const std::atomic<bool>*>(set_));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = temporaryNameFor(target_);
        if (!detail::nameEntry(entry, temp.c_str(), target_.c_str())) {
            release();
            return ENAMETOOLONG;
        }
        int fd = -1;
        int err = EINTR;
        {
            const MakingName making;
            if (making.open()) {
                // Known to the signal handler before it exists: a stop between the create and
                // a later registration would leave the file behind.
                detail::armEntry(entry);
                // O_EXCL: the name is ours alone; O_NOFOLLOW: a link planted at it is never
                // followed.
                fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                err = errno;
                if (fd < 0) detail::disarmEntry(entry);
            }
        }
        if (fd < 0) {
            if (err == EEXIST) continue;
            release();
            return err;
        }
        // Held until the file is committed or removed: a sweep of stale temporary files leaves
        // a live writer's file. Between the create and the lock a sweep may have taken the
        // file (it was not locked yet); then another name is tried.
        struct stat mine {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &mine) != 0 ||
            ::lstat(temp.c_str(), &named) != 0 || mine.st_dev != named.st_dev ||
            mine.st_ino != named.st_ino) {
            detail::disarmEntry(entry);
            ::close(fd);
            continue;
        }
        fd_ = fd;
        temp_ = std::move(temp);
        device_ = mine.st_dev;
        inode_ = mine.st_ino;
        // The mode is set on the descriptor, so the umask has no say and the bits are exact.
        if (::fchmod(fd_, mode) != 0) {
            const int err = errno;
            discard();
            return err;
        }
        return 0;
    }
    release();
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
    // A file of the private work folder goes with the folder: syncing it would buy nothing.
    if (!unsynced(folderOf(target_)) && ::fsync(fd_) != 0) err = errno;
    // Renamed while still locked, so that no sweep takes the file between close and rename.
    if (!err && ::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
    if (err) {
        discard();
        return err;
    }
    temp_.clear();
    release();
    // The bytes are synced and in place: closing can no longer lose them.
    ::close(fd_);
    fd_ = -1;
    // The rename is only durable once the folder is: a crash could otherwise bring back the
    // old file, or no file, after the program reported success.
    return syncFolder(folderOf(target_));
}

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    release();
}

void AtomicFile::release() {
    detail::releaseEntry(entryOf(entry_));
    entry_ = nullptr;
}

// ---- sets ----

FileSet::~FileSet() {
    for (auto& m : members_) m->discard();
}

AtomicFile& FileSet::add(std::string target, NameOrigin origin) {
    members_.push_back(std::make_unique<AtomicFile>(std::move(target), origin));
    members_.back()->set_ = &placing_;
    return *members_.back();
}

namespace {

// A second name for the file at target, so that a set that cannot be completed can put it
// back; "" when there is no file there or no second name can be made (the set then simply
// replaces it).
std::string keepAside(const std::string& target, detail::TemporaryEntry* entry) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return "";
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string aside = temporaryNameFor(target);
        if (!detail::nameEntry(entry, aside.c_str(), nullptr)) return "";
        const MakingName making;
        if (!making.open()) return "";
        // Known to the handler first: a stopped set is completed, and this name then goes.
        detail::armEntry(entry);
        if (::link(target.c_str(), aside.c_str()) == 0) return aside;
        const int err = errno;
        detail::disarmEntry(entry);
        if (err != EEXIST) return "";
    }
    return "";
}

}  // namespace

int FileSet::commit(const std::function<void(std::size_t placed)>& afterEach) {
    failed_.clear();
    std::vector<AtomicFile*> written;
    for (auto& m : members_)
        if (m->isOpen()) written.push_back(m.get());
    auto fail = [&](const AtomicFile& at, int err) {
        failed_ = at.target();
        for (auto& m : members_) m->discard();
        return err;
    };
    for (AtomicFile* m : written)
        if (::fsync(m->fd_) != 0) return fail(*m, errno);

    // From here a stop completes the set rather than removing its files.
    struct Placed {
        AtomicFile* member;
        std::string aside;
        detail::TemporaryEntry* asideEntry;
    };
    std::vector<Placed> placed;
    placed.reserve(written.size());
    auto dropAsides = [&] {
        for (Placed& p : placed) {
            if (!p.aside.empty()) ::unlink(p.aside.c_str());
            detail::releaseEntry(p.asideEntry);
        }
    };
    placing_.store(true);
    for (AtomicFile* m : written) {
        Placed p{m, "", detail::claimEntry()};
        // A stop may already have put it in place.
        const bool there = isFile(m->target_, m->device_, m->inode_);
        if (!there) p.aside = keepAside(m->target_, p.asideEntry);
        int err = 0;
        if (!there && ::rename(m->temp_.c_str(), m->target_.c_str()) != 0 &&
            !isFile(m->target_, m->device_, m->inode_))
            err = errno;
        if (err) {
            placing_.store(false);
            // Back out: only a file that is still the one this set put there goes, and what it
            // replaced comes back.
            if (!p.aside.empty()) ::unlink(p.aside.c_str());
            detail::releaseEntry(p.asideEntry);
            for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
                AtomicFile& done = *it->member;
                if (isFile(done.target_, done.device_, done.inode_)) {
                    if (it->aside.empty() || ::rename(it->aside.c_str(), done.target_.c_str()) != 0)
                        ::unlink(done.target_.c_str());
                }
                done.temp_.clear();
            }
            dropAsides();
            return fail(*m, err);
        }
        placed.push_back(std::move(p));
        if (afterEach) afterEach(placed.size());
    }
    std::vector<std::string> folders;
    for (AtomicFile* m : written) {
        const std::string folder = folderOf(m->target_);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    dropAsides();
    for (AtomicFile* m : written) {
        m->temp_.clear();
        m->release();
        ::close(m->fd_);
        m->fd_ = -1;
    }
    placing_.store(false);
    int err = 0;
    for (const std::string& folder : folders)
        if (const int e = syncFolder(folder); e && !err) err = e;
    if (err) failed_ = folders.front();
    return err;
}

int replaceWith(const std::string& target, mode_t mode, std::string_view content) {
    AtomicFile file(target, NameOrigin::Program);
    if (const int err = file.open(mode)) return err;
    if (const int err = file.write(content)) return err;
    return file.commit();
}

int writeFileAtomically(const std::string& path, std::string_view content, NameOrigin origin) {
    AtomicFile file(path, origin);
    if (const int err = file.open()) return err;
    if (const int err = file.write(content)) return err;
    return file.commit();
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

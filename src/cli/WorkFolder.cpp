#include "cli/WorkFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/ChildProcess.h"
#include "base/Errors.h"
#include "base/FileIo.h"

namespace quill {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr const char* kFolderPrefix = "quillora-render-";

// What the signal handler needs, in storage it can read at any moment.
char g_folder[PATH_MAX];
std::atomic<bool> g_active{false};
struct sigaction g_previous[std::size(kSignals)];

// Removes a folder and what is in it, sub-folders to a few levels, with async-signal-safe
// calls only. The work folder holds the copies, the temporary files of their rewrites and a
// video's frame folder.
void removeTreeNow(int parent, const char* name, int depth) noexcept {
    const int dir = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) {
        // getdents64 lists a folder without allocating, as a signal handler must. Removing
        // while listing may skip names, so the listing starts again until nothing is left.
        alignas(dirent64) char buffer[4096];
        for (int pass = 0; pass < 16; ++pass) {
            bool removed = false;
            ::lseek(dir, 0, SEEK_SET);
            for (;;) {
                const ssize_t n = ::getdents64(dir, buffer, sizeof buffer);
                if (n <= 0) break;
                for (ssize_t pos = 0; pos < n;) {
                    const auto* e = reinterpret_cast<const dirent64*>(buffer + pos);
                    pos += e->d_reclen;
                    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
                    removed = true;
                    // A folder refuses unlink (EISDIR), whatever d_type the file system gives.
                    if (::unlinkat(dir, e->d_name, 0) != 0 && errno == EISDIR && depth > 0)
                        removeTreeNow(dir, e->d_name, depth - 1);
                }
            }
            if (!removed) break;
        }
        ::close(dir);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

void removeFolderNow() noexcept {
    removeTreeNow(AT_FDCWD, g_folder, 3);
}

extern "C" void onStopSignal(int sig) {
    const int saved = errno;
    // The sweep's runs and ffmpeg stop with the renderer, and are gone before it is.
    stopChildrenNow(sig);
    stopMakingFilesNow();
    removeTemporaryFilesNow();
    if (g_active.exchange(false)) removeFolderNow();
    // Ended by the signal, as if the renderer had not caught it.
    ::signal(sig, SIG_DFL);
    errno = saved;
    ::raise(sig);
}

}  // namespace

WorkFolder::WorkFolder() {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / (std::string(kFolderPrefix) + "XXXXXX")).string();
    if (tmpl.size() >= PATH_MAX || !::mkdtemp(tmpl.data())) throw FileError(ioErrorText(tmpl, errno));
    path_ = tmpl;
    // The lock tells removeStale() of other renderers that this folder is in use.
    lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX | LOCK_NB);
    std::memcpy(g_folder, path_.c_str(), path_.size() + 1);
    g_active = true;
    setUnsyncedFolder(path_);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
}

WorkFolder::~WorkFolder() {
    // The signals wait while the folder goes: a signal now would find it half removed, and
    // one that came after the handler was given back would leave it.
    sigset_t stops, old;
    sigemptyset(&stops);
    for (int sig : kSignals) sigaddset(&stops, sig);
    ::sigprocmask(SIG_BLOCK, &stops, &old);
    if (g_active.exchange(false)) {
        setUnsyncedFolder("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    if (lock_ >= 0) ::close(lock_);
}

void WorkFolder::removeStale() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    if (ec) return;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != std::strlen(kFolderPrefix) + 6 || name.rfind(kFolderPrefix, 0) != 0) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // A folder just made may not be locked yet.
        std::error_code tec;
        const auto changed = fs::last_write_time(it->path(), tec);
        if (tec || now - changed < std::chrono::seconds(10)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove_all(it->path(), tec);
        ::close(fd);
    }
}

void WorkFolder::copyIn(const std::string& from, const std::string& name) const {
    AtomicFile copy(file(name), NameOrigin::Program);
    if (const int werr = copy.open(0600)) throw FileError(ioErrorText(file(name), werr));
    int werr = 0;
    int err = 0;
    std::size_t bytes = 0;
    const ReadOutcome read = readRegularFileInPieces(
        from, std::size_t{1} << 16,
        [&](std::string_view piece) {
            if (!werr) werr = copy.write(piece);
        },
        bytes, err);
    if (read != ReadOutcome::Read) throw FileError(ioErrorText(from, err ? err : ENOENT));
    if (!werr) werr = copy.commit();
    if (werr) throw FileError(ioErrorText(file(name), werr));
}

}  // namespace quill

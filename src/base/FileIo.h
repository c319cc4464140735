#pragma once
// Reading a file whole and writing one safely: the file habits every reader and writer of the
// program shares. Every file the program writes goes through AtomicFile.
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class ReadOutcome { Missing, Unreadable, Read };

// Reads a regular file whole. It never blocks: a pipe or a device where a file belongs is
// Unreadable, like a folder. err holds the errno of an Unreadable outcome; a file larger
// than maxBytes is Unreadable with EFBIG, found before it is read.
ReadOutcome readRegularFile(const std::string& path, std::string& out, int& err,
                            std::size_t maxBytes = static_cast<std::size_t>(-1));

// The first `bytes` bytes of a regular file (all of a shorter one), with the outcomes of
// readRegularFile: enough to tell what kind of file it is without reading it whole.
ReadOutcome readRegularFileStart(const std::string& path, std::size_t bytes, std::string& out, int& err);

// The same, handing the bytes to take in order, in pieces of at most pieceBytes, so that a
// large file is never held whole. fileBytes is the file's size when opened, set before the
// first piece. The pieces end where the reads do, anywhere in a line.
ReadOutcome readRegularFileInPieces(const std::string& path, std::size_t pieceBytes,
                                    const std::function<void(std::string_view)>& take, std::size_t& fileBytes,
                                    int& err);

// The file a name stands for: a symbolic link to a regular file is followed, so that
// replacing the file keeps the link a link. Any other name (a dangling link too) is itself.
std::string linkTarget(const std::string& path);

// The permission bits a new file gets under the process's umask, read without changing it.
mode_t newFileMode();
// The umask of a /proc/PID/status text ("Umask:\t0022"); nullopt when it has none.
std::optional<mode_t> umaskFromStatus(std::string_view status);

// Whether the file or folder may be written. access() lets root write anything; the program
// still honours a file or folder that has been made read-only, as it would for anyone else.
bool writablePath(const std::string& path);

// Who chose a file's name. A name the user gave (an option, a dialog, the settings file) is
// written through a symbolic link standing there, so that a linked file stays a link. A name
// the program made up (save stamps, frames, a sweep's pictures and contact sheet, snapshots)
// is never followed: a link planted there is replaced by the new file, so that nobody can
// steer the program's writes to another file.
enum class NameOrigin { User, Program };

// Whether the program could write a file of that name now, with the rules AtomicFile::open
// applies: 0, or the errno (kNotRegularFile for a pipe or a device) of the refusal. The
// folder must exist and be writable; an existing file must be a writable regular file.
int checkWritable(const std::string& target, NameOrigin origin);

// Whether the program could make files in the folder now: 0, or the errno of the refusal
// (ENOENT, ENOTDIR, EACCES; root too honours a folder's write bits).
int checkWritableFolder(const std::string& folder);

// A file written under a temporary name in its target's folder and renamed over the target
// only when complete, so that the target always holds its old contents or the new ones.
// The temporary name is unique (".<name>.<random>.tmp"), created exclusively and never
// through a symbolic link, and known to removeTemporaryFilesNow() before it exists. Every
// call returns 0 or the errno of the failure; a file that is not committed removes its
// temporary file.
class AtomicFile {
public:
    explicit AtomicFile(std::string target, NameOrigin origin = NameOrigin::User);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file, after the checks of checkWritable(). An existing target
    // keeps its permission bits (less set-user-ID and set-group-ID); a new one, or one
    // replacing a link, gets newFileMode().
    int open();
    // The same with the given permission bits and no checks on the target.
    int open(mode_t mode);
    int write(std::string_view bytes);
    // Syncs the temporary file, renames it over the target (still holding its lock) and
    // syncs the folder.
    int commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    int descriptor() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temp_; }

private:
    friend class FileSet;
    int create(mode_t mode);
    void release();

    std::string target_;
    NameOrigin origin_;
    std::string temp_;
    int fd_ = -1;
    void* entry_ = nullptr;      // its entry for removeTemporaryFilesNow()
    const void* set_ = nullptr;  // the FileSet it belongs to, if any
    dev_t device_ = 0;           // the temporary file's identity, which the target has once it is renamed
    ino_t inode_ = 0;
};

// Files that appear together or not at all, such as the three files of a save. Each member is
// written to its own temporary file; commit() puts them in place one after another only
// when every one is complete, so that a crash leaves the whole set or none of it, except
// within the few microseconds of the renames. A SIGINT or SIGTERM that comes once the
// renames have begun completes them (removeTemporaryFilesNow), so a stopped program never
// leaves part of a set.
class FileSet {
public:
    FileSet() = default;
    // Anything not committed is removed; the targets stay as they were.
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // A member, to open and write like any AtomicFile.
    AtomicFile& add(std::string target, NameOrigin origin);
    // Syncs every open member and renames each over its target. When one cannot be put in
    // place, what this set already put in place is taken away again (only a file that is
    // still the one this set made), a file it replaced comes back, and the error is
    // returned with failedTarget() naming the member. afterEach is called after each member
    // is in place (the tests stop a commit there).
    int commit(const std::function<void(std::size_t placed)>& afterEach = {});
    const std::string& failedTarget() const { return failed_; }

private:
    std::vector<std::unique_ptr<AtomicFile>> members_;
    std::string failed_;
    std::atomic<bool> placing_{false};  // the renames have begun
};

// Files directly in this folder (the renderer's private work folder, removed when its run
// ends, also after a crash) are written without syncing them or the folder: nothing there
// outlives the run. "" for none.
void setUnsyncedFolder(const std::string& folder);

// While one lives, a commit of an AtomicFile or a FileSet still syncs each file before its
// rename but leaves the folder's sync to flush(), which syncs every such folder once: a
// batch of pictures in one folder is durable, and reported, after a single folder sync.
// The destructor flushes too.
class FolderSyncBatch {
public:
    FolderSyncBatch();
    ~FolderSyncBatch();
    FolderSyncBatch(const FolderSyncBatch&) = delete;
    FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;
    // Syncs the folders written since the last flush; 0 or the errno (EIO) of a failure.
    int flush();
};

// Writes the content to target through an AtomicFile with the given permission bits.
// Returns 0, or the errno of the failure.
int replaceWith(const std::string& target, mode_t mode, std::string_view content);

// Writes the content to path through an AtomicFile, keeping an existing file's permission
// bits. Returns 0, or the errno of the failure.
int writeFileAtomically(const std::string& path, std::string_view content,
                        NameOrigin origin = NameOrigin::User);

// Removes the temporary files of writes still in progress, and completes a FileSet whose
// renames have begun. Safe inside a signal handler, so that a run stopped by SIGINT or
// SIGTERM leaves no temporary file and no part of a set behind.
void removeTemporaryFilesNow() noexcept;

// The start of a stop, for a signal handler before removeTemporaryFilesNow(): waits for the
// file names other threads are making at this moment to be known to it, and makes every later
// attempt to make one fail (EINTR), so that no temporary file can appear after the handler
// has looked. Async-signal-safe; the process is expected to end.
void stopMakingFilesNow() noexcept;

// SIGINT, SIGTERM and SIGHUP remove the temporary files of writes in progress, then end the
// process as the signal would have.
void removeTemporaryFilesOnSignals();

// The name an AtomicFile's temporary file stands for (".NAME.XXXXXXXX.tmp" gives NAME, cut
// after 200 characters as the temporary name is); nullopt for any other file name.
std::optional<std::string_view> temporaryFileTarget(std::string_view fileName);

// Removes, in folder, the temporary files that writers killed outright left for the names
// ours() accepts. A writer holds a lock on its temporary file until the file is renamed into
// place or removed, so a file still being written by another process is never taken; no
// other file is touched.
void removeStaleTemporariesIn(const std::string& folder,
                              const std::function<bool(std::string_view name)>& ours);

// The same for one target's temporary files.
void removeStaleTemporaries(const std::string& target);

}  // namespace quill

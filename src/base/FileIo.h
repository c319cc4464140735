#pragma once
// Reading a file whole and writing one safely: the file habits every reader and writer of the
// program shares. Every file the program writes goes through AtomicFile.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

enum class ReadOutcome { Missing, Unreadable, Read };

// Reads a regular file whole. It never blocks: a pipe or a device where a file belongs is
// Unreadable, like a folder. err holds the errno of an Unreadable outcome.
ReadOutcome readRegularFile(const std::string& path, std::string& out, int& err);

// The same, handing the bytes to take in order, in pieces of at most pieceBytes, so that a
// large file is never held whole. fileBytes is the file's size when opened, set before the
// first piece. The pieces end where the reads do, anywhere in a line.
ReadOutcome readRegularFileInPieces(const std::string& path, std::size_t pieceBytes,
                                    const std::function<void(std::string_view)>& take, std::size_t& fileBytes,
                                    int& err);

// The file a name stands for: a symbolic link to a regular file is followed, so that
// replacing the file keeps the link a link. Any other name (a dangling link too) is itself.
std::string linkTarget(const std::string& path);

// The permission bits a new file gets under the process's umask.
mode_t newFileMode();

// Whether the file or folder may be written. access() lets root write anything; the program
// still honours a file or folder that has been made read-only, as it would for anyone else.
bool writablePath(const std::string& path);

// A file written under a temporary name in its target's folder and renamed over the target
// only when complete, so that the target always holds its old contents or the new ones.
// The temporary name is unique (".<name>.<random>.tmp"), created exclusively and never
// through a symbolic link. Every call returns 0 or the errno of the failure; a file that is
// not committed removes its temporary file.
class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. An existing target keeps its permission bits (and must be a
    // writable regular file: a folder gives EISDIR); a new one gets newFileMode(). A symbolic
    // link at the target is followed to the file it names.
    int open();
    // The same with the given permission bits and no checks on the target.
    int open(mode_t mode);
    int write(std::string_view bytes);
    // Syncs the temporary file, renames it over the target and syncs the folder.
    int commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    int descriptor() const { return fd_; }
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temp_; }

private:
    int create(mode_t mode);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int slot_ = -1;
};

// Writes the content to target through an AtomicFile with the given permission bits.
// Returns 0, or the errno of the failure.
int replaceWith(const std::string& target, mode_t mode, std::string_view content);

// Writes the content to path through an AtomicFile, keeping an existing file's permission
// bits. Returns 0, or the errno of the failure.
int writeFileAtomically(const std::string& path, std::string_view content);

// Removes the temporary files of writes still in progress. Safe inside a signal handler, so
// that a run stopped by SIGINT or SIGTERM leaves none behind.
void removeTemporaryFilesNow() noexcept;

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

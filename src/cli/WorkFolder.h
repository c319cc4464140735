#pragma once
// The renderer's private folder: writable copies of the settings and path files that a run
// may rewrite, so the user's own files are only ever read. The folder goes away when the run
// ends, also on failure and on SIGINT, SIGTERM or SIGHUP.
#include <string>

namespace quill {

class WorkFolder {
public:
    // Creates the folder in the system's temporary folder and takes over SIGINT, SIGTERM and
    // SIGHUP until it is removed. Throws FileError when it cannot be made.
    WorkFolder();
    // Removes the folder and what is in it, and gives the signals back.
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Removes the work folders of renderers that were killed outright (SIGKILL, a power cut):
    // folders of this user, older than a few seconds, whose lock no process holds.
    static void removeStale();

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Copies the file into the folder under name, writable by the owner whatever the
    // original's mode, a piece at a time (a large file is never held whole). Throws
    // FileError when the original cannot be read.
    void copyIn(const std::string& from, const std::string& name) const;

private:
    std::string path_;
    int lock_ = -1;  // the folder, open and locked while the run lives
};

}  // namespace quill

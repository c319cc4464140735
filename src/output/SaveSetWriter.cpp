#include "output/SaveSetWriter.h"

#include <sys/stat.h>
#include <unistd.h>

namespace quill {

namespace {

struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return Identity{true, st.st_dev, st.st_ino};
}

}  // namespace

SaveSetWriter::~SaveSetWriter() {
    for (const std::string& path : written_) ::unlink(path.c_str());
}

void SaveSetWriter::write(const std::string& path, const std::function<void()>& writer) {
    const Identity before = identityOf(path);
    writer();
    // Every file is put in place by a rename, so a file written now is a new one.
    const Identity after = identityOf(path);
    if (after.exists && !(after == before)) written_.push_back(path);
}

}  // namespace quill

#include "output/BufferedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/Errors.h"

namespace quill {

BufferedFile::BufferedFile(std::string path)
    : path_(std::move(path)), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) throw FileError(ioErrorText(path_, errno));
    // Our own buffer is the only one; the stream's would be a second copy of every byte.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

BufferedFile::~BufferedFile() {
    if (!file_) return;
    std::fclose(file_);
    std::remove(path_.c_str());
}

char* BufferedFile::reserve(std::size_t n) {
    if (kBufferSize - used_ < n) flush();
    return buffer_.get() + used_;
}

void BufferedFile::write(std::string_view text) {
    while (!text.empty()) {
        if (used_ == kBufferSize) flush();
        const std::size_t part = std::min(text.size(), kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, text.data(), part);
        used_ += part;
        text.remove_prefix(part);
    }
}

void BufferedFile::flush() {
    if (used_ == 0) return;
    errno = 0;
    if (std::fwrite(buffer_.get(), 1, used_, file_) != used_) fail(errno != 0 ? errno : EIO);
    used_ = 0;
}

void BufferedFile::close() {
    flush();
    std::FILE* f = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(f) != 0) {
        const int err = errno != 0 ? errno : EIO;
        std::remove(path_.c_str());
        throw FileError(ioErrorText(path_, err));
    }
}

void BufferedFile::fail(int err) {
    throw FileError(ioErrorText(path_, err));
}

}  // namespace quill

/*
 * Gathers output in one heap buffer and passes it to the AtomicFile only when the buffer fills or
 * close() is called. used_ counts the buffered bytes.
 */
#include "output/BufferedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/Errors.h"

namespace quill {

BufferedFile::BufferedFile(AtomicFile& file, std::string path)
    : path_(std::move(path)), file_(file), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

char* BufferedFile::reserve(std::size_t n) {
    // Flushes only when fewer than n bytes are free, so n must not exceed kBufferSize.
    if (kBufferSize - used_ < n) flush();
    return buffer_.get() + used_;
}

void BufferedFile::write(std::string_view text) {
    while (!text.empty()) {
        // Flushes only a full buffer, so each write to the file is a whole buffer except the last.
        if (used_ == kBufferSize) flush();
        const std::size_t part = std::min(text.size(), kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, text.data(), part);
        used_ += part;
        text.remove_prefix(part);
    }
}

void BufferedFile::flush() {
    if (used_ == 0) return;
    // A nonzero result is an errno value; fail throws before used_ is reset.
    if (const int err = file_.write(std::string_view(buffer_.get(), used_))) fail(err);
    used_ = 0;
}

void BufferedFile::close() {
    // Does not commit the AtomicFile; the caller does that.
    flush();
}

void BufferedFile::fail(int err) {
    throw FileError(ioErrorText(path_, err));
}

}  // namespace quill

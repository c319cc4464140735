#pragma once
// A file written through one large buffer, so that a long document goes out in a few big
// writes, into an AtomicFile that the caller opened and commits: the document appears under
// its name only when that file is committed. Failures throw FileError with the I/O error's
// text.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/FileIo.h"

namespace quill {

class BufferedFile {
public:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    // Writes into the open file, naming it as path in messages.
    BufferedFile(AtomicFile& file, std::string path);
    ~BufferedFile() = default;
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // At least n (<= kBufferSize) bytes of room at the returned pointer; hand the end of what
    // was written there to commit().
    char* reserve(std::size_t n);
    void commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
    void write(std::string_view text);
    // Writes what is still buffered.
    void close();

private:
    void flush();
    [[noreturn]] void fail(int err);

    std::string path_;
    AtomicFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace quill

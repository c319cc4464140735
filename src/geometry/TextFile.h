#pragma once
// Whole-file reading and safe rewriting for the path file: a failure is a FileError with
// the I/O error's text, and a rewrite never leaves a half-written file under the name.
#include <cstdio>
#include <string>
#include <string_view>

namespace quill {

// The file's bytes; throws FileError when it cannot be opened or read.
std::string readWholeFile(const std::string& path);

// Writes into a temporary file beside the target and renames it over the target on
// commit(); without commit() (an error on the way) the temporary file is removed and the
// target keeps its old contents.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(std::string target);
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    void write(std::string_view bytes);
    void commit();

private:
    [[noreturn]] void fail(int err);
    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};

}  // namespace quill

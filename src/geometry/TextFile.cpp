/*
 * Reads whole files into memory and rewrites files by way of a temporary file beside the target.
 * readWholeFile reads in fixed chunks until end of file. A ReplacingFileWriter opens its temporary
 * file on construction, takes any number of write() calls, and only commit() closes it and renames
 * it over the target. Every failure removes the temporary file before throwing FileError.
 */
#include "geometry/TextFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/Errors.h"

namespace quill {

namespace {

// Lets the unique_ptr close the stream on every exit, including both throws.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string readWholeFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw FileError(ioErrorText(path, errno));
    std::string bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is only a hint for reserving: if it cannot be read, the loop still reads the whole
    // file.
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    // fread returning 0 means either end of file or an error; ferror tells them apart.
    if (std::ferror(file.get())) throw FileError(ioErrorText(path, errno));
    return bytes;
}

ReplacingFileWriter::ReplacingFileWriter(std::string target)
    : target_(std::move(target)), temporary_(target_ + ".tmp" + std::to_string(::getpid())) {
    file_ = std::fopen(temporary_.c_str(), "wb");
    if (!file_) throw FileError(ioErrorText(target_, errno));
}

ReplacingFileWriter::~ReplacingFileWriter() {
    // A null file_ means commit() or fail() has already closed and dealt with the temporary file.
    if (!file_) return;
    std::fclose(file_);
    std::remove(temporary_.c_str());
}

void ReplacingFileWriter::write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(errno);
}

void ReplacingFileWriter::commit() {
    if (!file_) return;
    // file_ is cleared before fclose, so the destructor never closes the stream a second time,
    // even when fclose fails and this throws.
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) {
        const int err = errno;
        std::remove(temporary_.c_str());
        throw FileError(ioErrorText(target_, err));
    }
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec) {
        std::remove(temporary_.c_str());
        throw FileError(ioErrorText(target_, ec.value()));
    }
}

// Clears file_ so that the destructor does nothing more after the throw.
void ReplacingFileWriter::fail(int err) {
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temporary_.c_str());
    throw FileError(ioErrorText(target_, err));
}

}  // namespace quill

#pragma once
// The failures the core reports. what() is the exact text the user sees; kind() is the
// error's class name, used where a message reads "An error of type <kind> occurred ...".
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quill {

class QuillError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* kind() const noexcept { return "Exception"; }
};

// A text from outside as a message quotes it: control characters written as \xNN (a NUL
// would end the message) and cut after 200 bytes, at a character boundary, with "...".
std::string textForMessage(std::string_view text);

// A text that is not a number: "'<text>' is not a valid floating point value" (the text as
// textForMessage gives it); read from a field, the field as the user sees it follows on a line of its own
// ("Field: Path A, x (Points tab)").
class ConversionError : public QuillError {
public:
    explicit ConversionError(const std::string& text);
    ConversionError(const std::string& text, const std::string& field);
    // Read from a line of a file: "File: <file>, line <n>" follows on a line of its own.
    static ConversionError atLine(const std::string& text, const std::string& file, std::size_t line);
    const char* kind() const noexcept override { return "EConvertError"; }

private:
    struct Whole {};
    ConversionError(Whole, const std::string& message) : QuillError(message) {}
};

// A settings file that cannot be written: "Unable to write to <path>", followed by the
// system's reason when there is one: "Unable to write to <path> (No space left on device)".
// error() is that errno, 0 when unknown.
class WriteError : public QuillError {
public:
    explicit WriteError(const std::string& path, int error = 0);
    const char* kind() const noexcept override { return "EIniFileException"; }
    const std::string& path() const noexcept { return path_; }
    int error() const noexcept { return error_; }

private:
    std::string path_;
    int error_ = 0;
};

// Any other file failure; the text is the I/O error's own.
class FileError : public QuillError {
public:
    using QuillError::QuillError;
    const char* kind() const noexcept override { return "EInOutError"; }
};

// Arithmetic that cannot be carried out, such as a division by zero.
class MathError : public QuillError {
public:
    using QuillError::QuillError;
    const char* kind() const noexcept override { return "EZeroDivide"; }
};

// A value that cannot become an integer (not a number, or beyond 64 bits).
class RangeError : public QuillError {
public:
    using QuillError::QuillError;
    const char* kind() const noexcept override { return "EInvalidOp"; }
};

// "An error of type <kind> occurred, with the message: <text>"
std::string describeError(const std::exception& e);

// A failure the system has no errno for: a pipe, a device or a socket where a file belongs.
constexpr int kNotRegularFile = 0x10000;

// The reason for a failure: the system's text for an errno ("Permission denied"), or the
// program's own for kNotRegularFile ("Not a regular file").
std::string errorText(int err);

// The I/O error text for a failed open/read/write of path: "<reason>: <path>".
std::string ioErrorText(const std::string& path, int err);

}  // namespace quill

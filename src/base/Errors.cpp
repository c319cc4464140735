#include "base/Errors.h"

#include <cstring>

namespace quill {

ConversionError::ConversionError(const std::string& text)
    : QuillError("'" + text + "' is not a valid floating point value") {}

ConversionError::ConversionError(const std::string& text, const std::string& field)
    : QuillError("'" + text + "' is not a valid floating point value\nField: " + field) {}

ConversionError ConversionError::atLine(const std::string& text, const std::string& file, std::size_t line) {
    return ConversionError(Whole{}, "'" + text + "' is not a valid floating point value\nFile: " + file +
                                        ", line " + std::to_string(line));
}

WriteError::WriteError(const std::string& path, int error)
    : QuillError("Unable to write to " + path + (error ? " (" + errorText(error) + ")" : "")),
      path_(path),
      error_(error) {}

std::string describeError(const std::exception& e) {
    const auto* q = dynamic_cast<const QuillError*>(&e);
    const std::string kind = q ? q->kind() : "Exception";
    return "An error of type " + kind + " occurred, with the message: " + e.what();
}

std::string errorText(int err) {
    if (err == kNotRegularFile) return "Not a regular file";
    return std::strerror(err);
}

std::string ioErrorText(const std::string& path, int err) {
    return errorText(err) + ": " + path;
}

}  // namespace quill

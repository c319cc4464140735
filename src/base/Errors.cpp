/*
 * Builds the texts users see for the core's errors. textForMessage quotes outside text, and each
 * error class builds its message in its constructor. describeError wraps any exception with its
 * kind, and errorText turns an errno, or kNotRegularFile, into the reason that WriteError and
 * ioErrorText append.
 */
#include "base/Errors.h"

#include <cstring>

namespace quill {

std::string textForMessage(std::string_view text) {
    constexpr std::size_t kShown = 200;
    std::size_t cut = text.size();
    if (cut > kShown) {
        // From byte 200 the cut backs off while text[cut] is a continuation byte, so a multi-byte
        // character that crosses the limit is dropped whole.
        cut = kShown;
        // Not in the middle of a character: back off continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text.substr(0, cut)) {
        const auto byte = static_cast<unsigned char>(ch);
        // A tab (0x09) becomes \x09; bytes of 0x80 and above pass unchanged.
        if (byte < 0x20 || byte == 0x7F)
            out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        else
            out += ch;
    }
    return cut < text.size() ? out + "..." : out;
}

ConversionError::ConversionError(const std::string& text)
    : QuillError("'" + textForMessage(text) + "' is not a valid floating point value") {}

ConversionError::ConversionError(const std::string& text, const std::string& field)
    : QuillError("'" + textForMessage(text) + "' is not a valid floating point value\nField: " + field) {}

ConversionError ConversionError::atLine(const std::string& text, const std::string& file, std::size_t line) {
    // The text goes in as given, without textForMessage's escaping or cut.
    return ConversionError(Whole{}, "'" + text + "' is not a valid floating point value\nFile: " + file +
                                        ", line " + std::to_string(line));
}

WriteError::WriteError(const std::string& path, int error)
    : QuillError("Unable to write to " + path + (error ? " (" + errorText(error) + ")" : "")),
      path_(path),
      error_(error) {}

std::string describeError(const std::exception& e) {
    const auto* q = dynamic_cast<const QuillError*>(&e);
    // An exception that is not a QuillError reports the kind "Exception".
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

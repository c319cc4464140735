/*
 * Makes outside text harmless on a terminal. sequenceLength checks one UTF-8 sequence, and
 * escapeControls copies the valid printable ones and writes every other byte as a backslash
 * escape. escapeMessage escapes line by line and indents the continuation lines. shortInput and
 * quotedInput cut long input at a character boundary before escaping it.
 */
#include "cli/MessageText.h"

namespace quill {

namespace {

void appendHex(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

// The length of the valid UTF-8 sequence at text[i], or 0 when there is none.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0)
        n = 2, min = 0x80, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, min = 0x800, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, min = 0x10000, cp = c & 0x07;
    else
        return 0;
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogates are refused; e.g. C0 80 decodes to 0,
    // which is below 0x80, so both bytes get hex escapes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // C1 controls (U+0080..U+009F) act on some terminals as escape sequences do.
    if (cp >= 0x80 && cp <= 0x9F) return 0;
    return n;
}

}  // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (const std::size_t n = c < 0x20 || c == 0x7F ? 0 : sequenceLength(text, i); n > 0) {
            out.append(text, i, n);
            i += n;
            continue;
        } else {
            appendHex(out, c);
        }
        ++i;
    }
    return out;
}

std::string escapeMessage(std::string_view text) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        out += escapeControls(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        // Real line breaks are kept and the next line is indented by two spaces, so "a\nb" becomes
        // "a", a newline, then "  b", where escapeControls alone would print \n.
        out += "\n  ";
        start = end + 1;
    }
}

std::string shortInput(std::string_view input) {
    if (input.size() <= kQuotedLength) return escapeControls(input);
    std::size_t cut = kQuotedLength;
    // Not in the middle of a character: back off continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(input[cut]) & 0xC0) == 0x80) --cut;
    return escapeControls(input.substr(0, cut)) + "...";
}

std::string quotedInput(std::string_view input) {
    return "'" + shortInput(input) + "'";
}

}  // namespace quill

/*
 * Text helpers for the plot file's recipe. isXmlText decodes UTF-8 with nextChar and tests each
 * character with xmlChar. appendXmlEscaped and readXmlEscaped escape and unescape markup
 * characters. base64Text and readBase64 use the standard alphabet with '=' padding. The writer
 * picks escaped text when isXmlText holds and base64 otherwise, and each reader gives back the
 * bytes its writer took.
 */
#include "plot/XmlText.h"

#include <charconv>
#include <cstdint>

namespace quill {
namespace {

// The characters XML 1.0 allows: tab, LF, CR, and 0x20 to 0x10FFFF without the surrogates, 0xFFFE
// and 0xFFFF.
bool xmlChar(std::uint32_t c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    return c <= 0x10FFFF;
}

// The character at text[i] (advancing i), or nullopt for a byte that starts no valid UTF-8
// sequence (overlong forms included).
std::optional<std::uint32_t> nextChar(std::string_view text, std::size_t& i) {
    // i must be below text.size().
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    std::uint32_t c = 0, least = 0;
    // A lead byte 110xxxxx starts 2 bytes, 1110xxxx starts 3 and 11110xxx starts 4; a continuation
    // byte, or 0xF8 and up, starts nothing.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1Fu, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0Fu, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // The extra bytes must all lie after i: with 3 bytes, i at 1 and 2 extra, only one follows, so
    // the result is nullopt.
    if (text.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3Fu);
    }
    // Rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Surrogates and values above
    // 0x10FFFF pass here and are left to xmlChar.
    if (c < least) return std::nullopt;
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

// Encodes one code point; readXmlEscaped passes only ones xmlChar accepts. E.g. 0xE9 becomes C3
// A9.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool isXmlText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = nextChar(text, i);
        if (!c || !xmlChar(*c)) return false;
    }
    return true;
}

// Apostrophes and bytes from 0x80 up are copied as they are. CR is written as a reference because
// XML readers turn a literal CR LF into LF, and the recipe must come back byte for byte.
void appendXmlEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
}

std::optional<std::string> readXmlEscaped(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    for (std::size_t i = 0; i < content.size();) {
        const char c = content[i];
        // A '<' in the content means markup, which a recipe written here never holds.
        if (c == '<') return std::nullopt;
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t semi = content.find(';', i);
        // The reference must end within 12 bytes of its '&'; e.g. "&#x10FFFF;" ends 9 bytes on.
        if (semi == std::string_view::npos || semi - i > 12) return std::nullopt;
        const std::string_view name = content.substr(i + 1, semi - i - 1);
        i = semi + 1;
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.size() >= 2 && name[0] == '#') {
            // Only a lowercase x marks hex: "&#X41;" fails to parse and is rejected, while
            // "&#x41;" gives 'A'. Overflow, stray characters and characters XML forbids, such as
            // "&#0;", are rejected too.
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
                !xmlChar(code))
                return std::nullopt;
            appendUtf8(out, code);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string base64Text(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kBase64[(v >> s) & 0x3F];
    }
    // A last group of 1 byte gives 2 characters and "==", and one of 2 bytes gives 3 characters
    // and "=": "Ma" becomes "TWE=".
    if (const std::size_t left = bytes.size() - i; left > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kBase64[(v >> 18) & 0x3F];
        out += kBase64[(v >> 12) & 0x3F];
        out += left == 2 ? kBase64[(v >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> readBase64(std::string_view text) {
    std::string out;
    std::uint32_t v = 0;
    int held = 0, padding = 0;
    for (const char c : text) {
        // Whitespace is skipped anywhere, so wrapped text reads too.
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int d = base64Value(c);
        // Any data character after an '=' is rejected.
        if (d < 0 || padding > 0) return std::nullopt;
        v = (v << 6) | static_cast<std::uint32_t>(d);
        if (++held == 4) {
            out += static_cast<char>((v >> 16) & 0xFF);
            out += static_cast<char>((v >> 8) & 0xFF);
            out += static_cast<char>(v & 0xFF);
            v = 0;
            held = 0;
        }
    }
    // What is left must be exactly what the padding says: 2 or 3 characters of a group.
    if (held == 0 && padding == 0) return out;
    // 2 characters carry 12 bits: the top 8 are the byte, and the low 4 must be zero.
    if (held == 2 && padding == 2 && (v & 0xF) == 0) {
        out += static_cast<char>((v >> 4) & 0xFF);
        return out;
    }
    // 3 characters carry 18 bits: 16 for two bytes and 2 that must be zero.
    if (held == 3 && padding == 1 && (v & 0x3) == 0) {
        out += static_cast<char>((v >> 10) & 0xFF);
        out += static_cast<char>((v >> 2) & 0xFF);
        return out;
    }
    // Anything else, such as unpadded "TWE" or a lone "====", is rejected.
    return std::nullopt;
}

}  // namespace quill

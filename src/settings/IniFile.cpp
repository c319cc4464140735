/*
 * Parses INI text into a headerless preamble plus one Section per "[name]" line, each keeping its
 * lines verbatim beside a map from folded key to the first line holding it, while index_ maps
 * folded section names to the first section of that name. Reads find a key through index_ and the
 * section's keys map, then trim, unquote and cap its value. Writes replace a key's line in place
 * or insert at the section's insertAt, so untouched lines keep their bytes. text() joins every
 * header and line with the break the parsed text used.
 */
#include "settings/IniFile.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace quill {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    // Every control byte (tab, CR, LF, NUL and the rest) counts as blank; the unsigned cast keeps
    // UTF-8 bytes from 0x80 up from turning negative and so counting as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Names compare without regard to ASCII case or surrounding blanks. A line break, which a
// written name turns into a blank, compares equal to that blank.
std::string fold(std::string_view name) {
    name = trim(name);
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Trimming comes first, so only inner breaks become blanks: "a\nb" folds to "a b", which
        // matches the key singleLine writes for it.
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

bool isComment(std::string_view trimmed) {
    return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// The name of a "[name]" line; nullopt for any other line.
std::optional<std::string_view> headerName(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    // The last ']' closes the name, so "[a]b]" names "a]b", and "[]" names the empty section.
    const std::size_t close = t.rfind(']');
    if (close == std::string_view::npos || close == 0) return std::nullopt;
    return trim(t.substr(1, close - 1));
}

// The key of a "key=value" line; nullopt for comments and lines without a key.
std::optional<std::string_view> keyOf(std::string_view line) {
    const std::string_view t = trim(line);
    if (isComment(t)) return std::nullopt;
    // The first '=' splits, so "a=b=c" has key "a" and value "b=c"; a line "=x" has no key and
    // stays an odd line.
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = trim(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return key;
}

std::string_view rawValue(std::string_view line) {
    // Only called on a line keyOf accepted, so a '=' is present; the value starts right after the
    // first one.
    return line.substr(line.find('=') + 1);
}

bool enclosedInQuotes(std::string_view v) {
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

std::string decodeValue(std::string_view raw) {
    std::string_view v = trim(raw);
    // Only one pair goes: a stored ""x"" reads as "x" with its quotes kept.
    if (enclosedInQuotes(v)) v = v.substr(1, v.size() - 2);
    // The cap counts bytes and applies after the quotes are dropped.
    if (v.size() > IniFile::kMaxValueLength) v = v.substr(0, IniFile::kMaxValueLength);
    return std::string(v);
}

// A value can hold no line break; blanks at either end or enclosing quotes would be lost
// on reading, so such a value is written inside one more pair of quotes.
std::string encodeValue(std::string_view value) {
    std::string v(value);
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    // Example: a value with a blank at either end, or already enclosed in quotes, gets one more
    // pair, which decodeValue strips again; a lone quote character is shorter than two and stays
    // bare.
    const bool needsQuotes = !v.empty() && (isBlank(v.front()) || isBlank(v.back()) || enclosedInQuotes(v));
    return needsQuotes ? '"' + v + '"' : v;
}

std::string singleLine(std::string_view name) {
    // Names get the same trim and break-to-blank as fold but keep their case, so a written name
    // keeps its spelling and still folds to the name it was looked up by.
    std::string out(trim(name));
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

std::optional<std::uint64_t> parseDigits(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    // from_chars into an unsigned type takes no sign and no "0x", which the caller strips first; a
    // value beyond 64 bits gives result_out_of_range, and any unread trailing character also gives
    // nullopt.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> parseIniInteger(std::string_view text) {
    text = trim(text);
    bool negative = false;
    // One sign only; a blank after it leaves " 5" to parseDigits, which rejects it.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    const std::optional<std::uint64_t> magnitude = parseDigits(text, base);
    if (!magnitude) return std::nullopt;
    // Negatives may reach 2^31 so that "-2147483648" parses, while positives stop at 2147483647,
    // so "0x80000000" is rejected; the negation happens in 64 bits, where it fits, before
    // narrowing.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : std::numeric_limits<int>::max();
    if (*magnitude > limit) return std::nullopt;
    const auto wide = static_cast<std::int64_t>(*magnitude);
    return static_cast<int>(negative ? -wide : wide);
}

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        ini.byteOrderMark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    // The first line break sets the break for the whole document: LF alone switches to "\n", CR LF
    // keeps the default, and text with no LF keeps "\r\n".
    const std::size_t firstBreak = text.find('\n');
    if (firstBreak != std::string_view::npos && (firstBreak == 0 || text[firstBreak - 1] != '\r'))
        ini.newline_ = "\n";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Each line loses its LF and at most one CR before it; a last line without a break is
        // still added, while a break at the very end adds no empty line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ini.addLine(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return ini;
}

void IniFile::addLine(std::string_view line) {
    if (const auto name = headerName(line)) {
        // The header keeps the whole line, blanks and any text after ']' included, so text()
        // writes it back unchanged; try_emplace leaves index_ on the first section of a name, so a
        // later duplicate keeps its lines but is never found.
        sections_.push_back(Section{std::string(line), {}, {}, 0});
        index_.try_emplace(fold(*name), sections_.size() - 1);
        return;
    }
    // sections_ starts with the preamble, so back() exists even before the first header.
    Section& s = sections_.back();
    s.lines.emplace_back(line);
    if (const auto key = keyOf(line)) {
        // try_emplace keeps the first line of a repeated key; insertAt moves past every key line,
        // duplicates included, so comments and blanks after the last key stay below keys added
        // later.
        s.keys.try_emplace(fold(*key), s.lines.size() - 1);
        s.insertAt = s.lines.size();
    }
}

const std::string* IniFile::findLine(std::string_view section, std::string_view key) const {
    const auto sec = index_.find(fold(section));
    if (sec == index_.end()) return nullptr;
    const Section& s = sections_[sec->second];
    const auto k = s.keys.find(fold(key));
    return k == s.keys.end() ? nullptr : &s.lines[k->second];
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    return findLine(section, key) != nullptr;
}

std::optional<std::string> IniFile::readString(std::string_view section, std::string_view key) const {
    const std::string* line = findLine(section, key);
    if (!line) return std::nullopt;
    return decodeValue(rawValue(*line));
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                const std::string& fallback) const {
    std::optional<std::string> v = readString(section, key);
    if (v) return std::move(*v);
    return fallback;
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    const std::optional<std::string> v = readString(section, key);
    if (!v) return fallback;
    // The value is unquoted before parsing, so a quoted 12 reads as 12; a number too large for an
    // int gives the fallback.
    return parseIniInteger(*v).value_or(fallback);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    // The fallback goes through as 1 or 0; text such as "true" is no integer and so gives the
    // fallback, not true.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

IniFile::Section& IniFile::sectionForWriting(std::string_view section) {
    const std::string folded = fold(section);
    const auto it = index_.find(folded);
    if (it != index_.end()) return sections_[it->second];
    // A new section goes after every existing one, its header built from the name as given,
    // trimmed and on one line; indexing it under the folded name lets later reads in any case find
    // it.
    sections_.push_back(Section{"[" + singleLine(section) + "]", {}, {}, 0});
    index_.emplace(folded, sections_.size() - 1);
    return sections_.back();
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    Section& s = sectionForWriting(section);
    const std::string folded = fold(key);
    const auto it = s.keys.find(folded);
    if (it != s.keys.end()) {
        std::string& line = s.lines[it->second];
        // The line is rebuilt from its key as written, so the spelling stays but blanks around '='
        // do not.
        line = std::string(*keyOf(line)) + "=" + encodeValue(value);
        return;
    }
    // Every key line sits before insertAt, so inserting there shifts no index stored in keys; in a
    // section without keys insertAt is 0 and the key goes right under the header.
    const auto at = s.lines.begin() + static_cast<std::ptrdiff_t>(s.insertAt);
    s.lines.insert(at, singleLine(key) + "=" + encodeValue(value));
    s.keys.emplace(folded, s.insertAt);
    ++s.insertAt;
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // an int always fits
    writeString(section, key, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

std::optional<std::string> IniFile::sectionText(std::string_view section) const {
    const auto it = index_.find(fold(section));
    if (it == index_.end()) return std::nullopt;
    const Section& s = sections_[it->second];
    std::string out = s.header + newline_;
    for (const std::string& line : s.lines) out.append(line).append(newline_);
    return out;
}

std::string IniFile::text() const {
    // The count includes the mark and a break after every header even where they are not written,
    // so reserve may ask for a few bytes more than needed.
    std::size_t size = kByteOrderMark.size();
    for (const Section& s : sections_) {
        size += s.header.size() + newline_.size();
        for (const std::string& line : s.lines) size += line.size() + newline_.size();
    }
    std::string out;
    out.reserve(size);
    if (byteOrderMark_) out += kByteOrderMark;
    for (const Section& s : sections_) {
        // Only the preamble has an empty header, so its lines lead with no line above them; a
        // parsed text comes back byte for byte when each line ends with the first line's break and
        // the last line is ended.
        if (!s.header.empty()) out.append(s.header).append(newline_);
        for (const std::string& line : s.lines) out.append(line).append(newline_);
    }
    return out;
}

}  // namespace quill

#pragma once
// An INI document held in memory: read by section and key, updated in place, written back
// with every line it did not touch kept as it was (comments, unknown keys, odd lines).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quill {

class IniFile {
public:
    // The longest text value handed out; longer values are cut.
    static constexpr std::size_t kMaxValueLength = 2047;

    IniFile() = default;
    // Never fails: lines that are neither "[section]" nor "key=value" are kept but ignored.
    static IniFile parse(std::string_view text);

    // Section and key names match without regard to ASCII letter case or surrounding
    // blanks; where a section or key appears twice, the first one counts.
    bool hasKey(std::string_view section, std::string_view key) const;
    // The value trimmed, one pair of enclosing double quotes dropped, at most 2047 characters.
    std::optional<std::string> readString(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, const std::string& fallback) const;
    // A whole 32-bit number in decimal or "0x" hexadecimal; anything else gives the fallback.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // Read as an integer: 0 is false, any other whole number true.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // An existing key is replaced in place; a new key goes after the last key of its
    // section; a new section goes at the end. Texts are quoted where reading would
    // otherwise change them, so every value reads back as written (up to the length cap).
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    // One section as it stands in the document: its "[name]" line and every line up to the
    // next section, each ended as the document ends its lines; nullopt when there is none.
    std::optional<std::string> sectionText(std::string_view section) const;

    // The whole document: the byte-order mark if it had one, every line ended the way the
    // parsed text ended its lines (CR LF for a new document).
    std::string text() const;

private:
    struct Section {
        std::string header;              // the "[name]" line as written; empty for the preamble
        std::vector<std::string> lines;  // the lines after the header, up to the next one
        std::unordered_map<std::string, std::size_t> keys;  // folded key -> first line holding it
        std::size_t insertAt = 0;                           // where a new key goes: after the last key line
    };

    const std::string* findLine(std::string_view section, std::string_view key) const;
    Section& sectionForWriting(std::string_view section);
    void addLine(std::string_view line);

    std::vector<Section> sections_{Section{}};
    std::unordered_map<std::string, std::size_t> index_;  // folded name -> first section
    std::string newline_ = "\r\n";
    bool byteOrderMark_ = false;
};

// The integer syntax of the settings file; nullopt when the text is not a whole 32-bit number.
std::optional<int> parseIniInteger(std::string_view text);

}  // namespace quill

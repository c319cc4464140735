#pragma once
// The path-file code as it stood before the reader in pieces and the writer in blocks, kept
// as the reference the faster code is compared with: the whole-text reader and the text the
// writer built.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/NumberText.h"
#include "geometry/Coord.h"
#include "support/PathNumberReference.h"

namespace quill::reference {

// What kCurve::Load made of a file's bytes: the points, and the text of the error's message
// (the bad line, its control characters escaped, cut after 200 bytes) and its number when a
// line was not a number.
struct LoadResult {
    std::vector<kCoord> points;
    std::optional<std::string> badLine;
    std::size_t line = 0;
};

inline LoadResult loadText(std::string_view text, char decimalSeparator) {
    const auto nextLine = [](std::string_view all, std::size_t& pos) {
        const std::size_t start = std::min(pos, all.size());
        std::size_t end = all.find('\n', start);
        pos = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos) end = all.size();
        if (end > start && all[end - 1] == '\r') --end;
        return all.substr(start, end - start);
    };
    const auto lineForMessage = [](std::string_view line) {
        constexpr std::size_t kShown = 200;
        std::string shown;
        for (const char ch : line.substr(0, std::min(line.size(), kShown))) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte < 0x20 || byte == 0x7F) {
                static constexpr char kHex[] = "0123456789abcdef";
                shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            } else {
                shown += ch;
            }
        }
        return line.size() <= kShown ? shown : shown + "...";
    };
    LoadResult out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view xLine = nextLine(text, pos);
        const std::optional<double> x = parseNumber(xLine, decimalSeparator);
        if (!x) {
            out.badLine = lineForMessage(xLine);
            out.line = out.points.size() * 2 + 1;
            return out;
        }
        const std::string_view yLine = nextLine(text, pos);
        const std::optional<double> y = parseNumber(yLine, decimalSeparator);
        if (!y) {
            out.badLine = lineForMessage(yLine);
            out.line = out.points.size() * 2 + 2;
            return out;
        }
        out.points.emplace_back(*x, *y);
    }
    return out;
}

// The text kCurve::Spam wrote for the points (nothing for fewer than two).
inline std::string spamText(const std::vector<kCoord>& points, char decimalSeparator) {
    std::string text;
    if (points.size() < 2) return text;
    for (const kCoord& p : points) {
        text += formatPathNumber(p.X, decimalSeparator);
        text += "\r\n";
        text += formatPathNumber(p.Y, decimalSeparator);
        text += "\r\n";
    }
    return text;
}

}  // namespace quill::reference

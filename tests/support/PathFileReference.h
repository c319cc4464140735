#pragma once
// The path-file code as it stood before the fast reader and writer, kept word for word as
// the reference the faster code is compared with: the number text, the whole-text reader
// and the text the writer built.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/NumberText.h"
#include "geometry/Coord.h"

namespace quill::reference {

// formatPathNumber: 15 significant digits by std::to_chars, then cut into its form.
inline std::string formatPathNumber(double v, char decimalSeparator) {
    constexpr int kSignificantDigits = 15;
    if (!std::isfinite(v)) {
        if (std::isnan(v)) return "NAN";
        return v < 0 ? "-INF" : "INF";
    }
    if (v == 0) return "0";
    struct Digits {
        std::string digits;
        int exponent = 0;
    };
    const auto roundedDigits = [](double magnitude) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, kSignificantDigits - 1);
        const std::string text(buffer, result.ptr);  // d.dddddddddddddde[+-]xx
        const std::size_t e = text.find('e');
        Digits out;
        out.digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
        while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                        out.exponent);
        return out;
    };
    const auto fixedText = [](const Digits& d, char separator) {
        const int count = static_cast<int>(d.digits.size());
        if (d.exponent < 0) {
            std::string out(1, '0');
            out += separator;
            out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
            out += d.digits;
            return out;
        }
        const int whole = d.exponent + 1;
        if (count <= whole) return d.digits + std::string(whole - count, '0');
        return d.digits.substr(0, whole) + separator + d.digits.substr(whole);
    };
    const auto scientificText = [](const Digits& d, char separator) {
        std::string out = d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += separator + d.digits.substr(1);
        out += 'E';
        if (d.exponent < 0) out += '-';
        out += std::to_string(d.exponent < 0 ? -d.exponent : d.exponent);
        return out;
    };
    const Digits d = roundedDigits(std::fabs(v));
    const bool fixed = d.exponent >= -4 && d.exponent < 15;
    const std::string body = fixed ? fixedText(d, decimalSeparator) : scientificText(d, decimalSeparator);
    if (v > 0) return body;
    std::string negative(1, '-');
    negative += body;
    return negative;
}

// What kCurve::Load made of a file's bytes: the points, and the text of the error's message
// (the bad line, cut after 200 characters) when a line was not a number.
struct LoadResult {
    std::vector<kCoord> points;
    std::optional<std::string> badLine;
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
        if (line.size() <= kShown) return std::string(line);
        return std::string(line.substr(0, kShown)) + "...";
    };
    LoadResult out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view xLine = nextLine(text, pos);
        const std::optional<double> x = parseNumber(xLine, decimalSeparator);
        if (!x) {
            out.badLine = lineForMessage(xLine);
            return out;
        }
        const std::string_view yLine = nextLine(text, pos);
        const std::optional<double> y = parseNumber(yLine, decimalSeparator);
        if (!y) {
            out.badLine = lineForMessage(yLine);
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

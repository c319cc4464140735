/*
 * Formats a double as text: NaN and infinities become words, zero (negative zero too) becomes "0",
 * and any other value is rounded to 15 significant digits by std::to_chars. The digits are then
 * laid out plainly or with an E exponent, using the caller's decimal separator.
 */
#pragma once
// The path-file number text as it stood before the allocation-free formatter, kept as the
// reference the faster code is compared with.
#include <charconv>
#include <cmath>
#include <string>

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
        // Keeps the leading digit and the digits after the point, then trailing zeros are cut; for
        // example 1.50000000000000e+02 becomes digits "15" with exponent 2.
        out.digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
        while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
        // Steps past a '+' before the exponent, because from_chars does not accept one.
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                        out.exponent);
        return out;
    };
    const auto fixedText = [](const Digits& d, char separator) {
        const int count = static_cast<int>(d.digits.size());
        // A negative exponent pads zeros after the separator; for example digits "25" with
        // exponent -3 give "0.0025".
        if (d.exponent < 0) {
            std::string out(1, '0');
            out += separator;
            out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
            out += d.digits;
            return out;
        }
        const int whole = d.exponent + 1;
        // For example digits "15" with exponent 2 give whole 3, so "150".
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
    // Exponents -4 through 14 stay fixed, so 1e15 gives "1E15" and 1e-5 gives "1E-5".
    const bool fixed = d.exponent >= -4 && d.exponent < 15;
    const std::string body = fixed ? fixedText(d, decimalSeparator) : scientificText(d, decimalSeparator);
    if (v > 0) return body;
    std::string negative(1, '-');
    negative += body;
    return negative;
}

}  // namespace quill::reference

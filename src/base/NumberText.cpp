#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/Errors.h"

namespace quill {

namespace {

constexpr int kSignificantDigits = 15;

// Texts for the values no number syntax can carry.
std::string nonFiniteText(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// The value rounded to 15 significant digits: its digits without trailing zeros and the
// decimal exponent of the first digit.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits roundedDigits(double magnitude) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string text(buffer, result.ptr);  // d.dddddddddddddde[+-]xx
    const std::size_t e = text.find('e');
    Digits out;
    out.digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), out.exponent);
    return out;
}

std::string fixedText(const Digits& d, char separator) {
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
}

std::string scientificText(const Digits& d, char separator) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += separator + d.digits.substr(1);
    out += 'E';
    if (d.exponent < 0) out += '-';
    out += std::to_string(d.exponent < 0 ? -d.exponent : d.exponent);
    return out;
}

// The pieces of an accepted number text, scanned without touching the value yet.
struct Scanned {
    bool negative = false;
    std::string_view whole;     // digits before the separator
    std::string_view fraction;  // digits after it
    bool exponentNegative = false;
    // Saturated where no text could hold enough digits to bring the value back into a
    // double's range, so a long run of digits cannot be misread against a cut exponent.
    long long exponent = 0;
};

constexpr long long kExponentCeiling = 1'000'000'000'000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view takeDigits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

bool scanExponent(std::string_view text, std::size_t& pos, Scanned& s) {
    if (pos >= text.size() || (text[pos] != 'E' && text[pos] != 'e')) return true;
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) s.exponentNegative = text[pos++] == '-';
    const std::string_view digits = takeDigits(text, pos);
    if (digits.empty()) return false;
    for (char c : digits)
        s.exponent = s.exponent < kExponentCeiling ? s.exponent * 10 + (c - '0') : s.exponent;
    return true;
}

bool scan(std::string_view text, char separator, Scanned& s) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) s.negative = text[pos++] == '-';
    s.whole = takeDigits(text, pos);
    if (pos < text.size() && text[pos] == separator) {
        ++pos;
        s.fraction = takeDigits(text, pos);
    }
    if (s.whole.empty() && s.fraction.empty()) return false;
    if (!scanExponent(text, pos, s)) return false;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos == text.size();
}

// Decimal exponent of the first nonzero digit; only asked when the value is nonzero.
long long leadingExponent(const Scanned& s) {
    const long long signedExponent = s.exponentNegative ? -s.exponent : s.exponent;
    const std::size_t firstWhole = s.whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos)
        return signedExponent + static_cast<long long>(s.whole.size() - firstWhole) - 1;
    const std::size_t firstFraction = s.fraction.find_first_not_of('0');
    return signedExponent - static_cast<long long>(firstFraction) - 1;
}

// The largest double is written as 1.79769313486232E308, a hair above it. Texts up to that
// one read as the largest double, so that every path the program saves loads again.
bool withinLargestText(const Scanned& s) {
    if (leadingExponent(s) != 308) return false;
    std::string digits(s.whole);
    digits += s.fraction;
    digits.erase(0, digits.find_first_not_of('0'));
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    std::string largest = "179769313486232";
    const std::size_t width = std::max(digits.size(), largest.size());
    digits.resize(width, '0');
    largest.resize(width, '0');
    return digits <= largest;
}

}  // namespace

std::string formatPathNumber(double v, char decimalSeparator) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    if (v == 0) return "0";
    const Digits d = roundedDigits(std::fabs(v));
    const bool fixed = d.exponent >= -4 && d.exponent < 15;
    const std::string body = fixed ? fixedText(d, decimalSeparator) : scientificText(d, decimalSeparator);
    if (v > 0) return body;
    std::string negative(1, '-');
    negative += body;
    return negative;
}

std::optional<double> parseNumber(std::string_view text, char decimalSeparator) {
    Scanned s;
    if (!scan(text, decimalSeparator, s)) return std::nullopt;
    // Rebuild in the one form from_chars reads, whatever the separator: on the stack for
    // every ordinary number (a path file holds millions), in a string for a long one.
    char small[128];
    std::string large;
    char* plain = small;
    const std::size_t need = s.whole.size() + s.fraction.size() + 32;
    if (need > sizeof small) {
        large.resize(need);
        plain = large.data();
    }
    char* at = plain;
    if (s.whole.empty()) *at++ = '0';
    at = std::copy(s.whole.begin(), s.whole.end(), at);
    *at++ = '.';
    at = std::copy(s.fraction.begin(), s.fraction.end(), at);
    *at++ = 'e';
    if (s.exponentNegative) *at++ = '-';
    at = std::to_chars(at, plain + need, s.exponent).ptr;
    double value = 0;
    const auto result = std::from_chars(plain, at, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a double is zero; too large is not a number we can hold.
        const bool large = leadingExponent(s) > 0;
        if (large && !withinLargestText(s)) return std::nullopt;
        value = large ? std::numeric_limits<double>::max() : 0;
    } else if (result.ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return s.negative ? -value : value;
}

double textToReal(std::string_view text, char decimalSeparator) {
    const std::optional<double> value = parseNumber(text, decimalSeparator);
    if (!value) throw ConversionError(std::string(text));
    return *value;
}

std::string formatFixed(double v, int decimals) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    // 309 whole digits, the point, 40 decimals and a sign always fit.
    char buffer[400];
    const int places = decimals < 0 ? 0 : (decimals > 40 ? 40 : decimals);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, places);
    std::string text(buffer, result.ptr);
    // A value that rounds to zero reads as zero, not as "-0.000".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string formatGeneral(double v, char decimalSeparator) {
    return formatPathNumber(v, decimalSeparator);
}

}  // namespace quill

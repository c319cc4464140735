#include "base/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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
struct Rounded {
    char digits[kSignificantDigits];
    int count = 0;
    int exponent = 0;
};

void dropTrailingZeros(Rounded& r) {
    while (r.count > 1 && r.digits[r.count - 1] == '0') --r.count;
}

// The rounding std::to_chars gives, for every value.
void roundByToChars(double magnitude, Rounded& r) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const char* e = std::find(buffer, result.ptr, 'e');  // d.dddddddddddddde[+-]xx
    r.count = 0;
    r.digits[r.count++] = buffer[0];
    for (const char* c = buffer + 2; c < e; ++c) r.digits[r.count++] = *c;
    dropTrailingZeros(r);
    std::from_chars(e + (e[1] == '+' ? 2 : 1), result.ptr, r.exponent);
}

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kFifteenDigits = 1'000'000'000'000'000;  // 10^15
constexpr int kLargestScale = 27;                                // 5^27 < 2^63

constexpr std::array<std::uint64_t, kLargestScale + 1> kPowersOfFive = [] {
    std::array<std::uint64_t, kLargestScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
    return p;
}();

constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        const auto at = 2 * static_cast<std::size_t>(i);
        pairs[at] = static_cast<char>('0' + i / 10);
        pairs[at + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The eight digits of a value below 10^8, with leading zeros.
void writeEightDigits(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 10'000, low = value % 10'000;
    std::memcpy(out, &kDigitPairs[2 * std::size_t{high / 100}], 2);
    std::memcpy(out + 2, &kDigitPairs[2 * std::size_t{high % 100}], 2);
    std::memcpy(out + 4, &kDigitPairs[2 * std::size_t{low / 100}], 2);
    std::memcpy(out + 6, &kDigitPairs[2 * std::size_t{low % 100}], 2);
}

// The same rounding without to_chars, for normal values from about 1E-13 to 1E15: the value
// is m × 2^b exactly, so m × 5^k × 2^(b+k) is the value times 10^k, and with k chosen to
// leave 15 digits before the binary point, the bits below it say exactly which way to
// round. An exact tie, or a value outside that range, returns false for roundByToChars.
bool roundExactly(double magnitude, Rounded& r) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0 || biased >= 0x7ff) return false;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binaryExponent = biased - 1075;
    // floor(log10(2^e)), which is the value's decimal exponent or one less.
    int exponent = ((biased - 1023) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = kSignificantDigits - 1 - exponent;
        const int shift = -(binaryExponent + k);
        if (k < 0 || k > kLargestScale || shift <= 0 || shift >= 128) return false;
        const Wide scaled = static_cast<Wide>(mantissa) * kPowersOfFive[static_cast<std::size_t>(k)];
        const Wide whole = scaled >> shift;
        if (whole >= kFifteenDigits) {
            ++exponent;
            continue;
        }
        if (whole < kFifteenDigits / 10) {
            --exponent;
            continue;
        }
        const Wide rest = scaled & ((Wide{1} << shift) - 1);
        const Wide half = Wide{1} << (shift - 1);
        if (rest == half) return false;
        auto n = static_cast<std::uint64_t>(whole) + (rest > half ? 1 : 0);
        if (n == kFifteenDigits) {
            n /= 10;
            ++exponent;
        }
        // Two runs of eight digits, the first with a leading zero, in pairs: no digit waits
        // for the one before it.
        char text[16];
        writeEightDigits(text, static_cast<std::uint32_t>(n / 100'000'000));
        writeEightDigits(text + 8, static_cast<std::uint32_t>(n % 100'000'000));
        std::memcpy(r.digits, text + 1, kSignificantDigits);
        r.count = kSignificantDigits;
        dropTrailingZeros(r);
        r.exponent = exponent;
        return true;
    }
    return false;
}

char* writeDigits(char* out, const char* digits, int count) {
    std::memcpy(out, digits, static_cast<std::size_t>(count));
    return out + count;
}

char* writeZeros(char* out, int count) {
    for (int i = 0; i < count; ++i) *out++ = '0';
    return out;
}

// Fixed for 1E-4 <= |v| < 1E15, scientific otherwise.
char* writeRounded(char* out, const Rounded& d, char separator) {
    if (d.exponent >= -4 && d.exponent < kSignificantDigits) {
        if (d.exponent < 0) {
            *out++ = '0';
            *out++ = separator;
            out = writeZeros(out, -d.exponent - 1);
            return writeDigits(out, d.digits, d.count);
        }
        const int whole = d.exponent + 1;
        if (d.count <= whole) return writeZeros(writeDigits(out, d.digits, d.count), whole - d.count);
        out = writeDigits(out, d.digits, whole);
        *out++ = separator;
        return writeDigits(out, d.digits + whole, d.count - whole);
    }
    *out++ = d.digits[0];
    if (d.count > 1) {
        *out++ = separator;
        out = writeDigits(out, d.digits + 1, d.count - 1);
    }
    *out++ = 'E';
    if (d.exponent < 0) *out++ = '-';
    return std::to_chars(out, out + 8, d.exponent < 0 ? -d.exponent : d.exponent).ptr;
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

char* writePathNumber(char* out, double v, char decimalSeparator) {
    if (!std::isfinite(v)) {
        const std::string text = nonFiniteText(v);
        return writeDigits(out, text.data(), static_cast<int>(text.size()));
    }
    if (v == 0) {
        *out++ = '0';
        return out;
    }
    const double magnitude = std::fabs(v);
    Rounded d;
    if (!roundExactly(magnitude, d)) roundByToChars(magnitude, d);
    if (v < 0) *out++ = '-';
    return writeRounded(out, d, decimalSeparator);
}

std::string formatPathNumber(double v, char decimalSeparator) {
    char buffer[kPathNumberRoom];
    return std::string(buffer, writePathNumber(buffer, v, decimalSeparator));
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
        const bool tooLarge = leadingExponent(s) > 0;
        if (tooLarge && !withinLargestText(s)) return std::nullopt;
        value = tooLarge ? std::numeric_limits<double>::max() : 0;
    } else if (result.ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return s.negative ? -value : value;
}

namespace {

constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
constexpr int kExactPower = 22;  // 10^22 is the largest power of ten a double holds exactly

constexpr std::array<double, kExactPower + 1> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Eight characters as one word, the first in the lowest byte.
std::uint64_t eightCharacters(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The value of the digits a word holds (each byte 0 to 9, the first the most significant).
std::uint64_t digitsValue(std::uint64_t values) {
    values = values * 10 + (values >> 8);  // pairs
    constexpr std::uint64_t kLow = 0x000000FF000000FF;
    return ((values & kLow) * 0x000F424000000064 + ((values >> 16) & kLow) * 0x0000271000000001) >> 32;
}

constexpr std::array<std::uint64_t, 9> kWholePowersOfTen = {
    1, 10, 100, 1000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// Adds the digits at p (the text continuing to end) to the mantissa, up to eight at a time
// without a branch per digit; null once it is past exact (parseNumber decides), before it
// could overflow.
[[gnu::always_inline]] inline const char* addDigits(const char* p, const char* end, std::uint64_t& mantissa) {
    constexpr std::uint64_t kRoomForEight = 100'000'000'000;  // times 10^8 stays below 2^64
    while (end - p >= 8 && mantissa < kRoomForEight) {
        const std::uint64_t word = eightCharacters(p);
        const std::uint64_t values = word - 0x3030303030303030;
        // The high bit of each byte that is not a digit: exact up to the first of them.
        const std::uint64_t other = ((word + 0x4646464646464646) | values) & 0x8080808080808080;
        const int count = std::countr_zero(other) / 8;  // 8 when all are digits
        if (count == 0) return p;
        mantissa = mantissa * kWholePowersOfTen[static_cast<std::size_t>(count)] +
                   digitsValue(values << (8 * (8 - count)));
        p += count;
        if (count < 8) return p;
    }
    for (; isDigit(*p); ++p) {
        if (mantissa > kExactMantissa) return nullptr;
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    return p;
}

// One line in the plain form: the body of readPlainNumberLine and of its run of lines.
[[gnu::always_inline]] inline bool readPlainLine(const char*& p, const char* end, char decimalSeparator,
                                                 double& value) {
    // Every read stops at the '\n' that ends the line, which is not any character sought.
    const char* q = p;
    while (*q == ' ') ++q;
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    std::uint64_t mantissa = 0;
    const char* digits = q;
    // One or two digits before the separator are the common case: no word is needed for them.
    if (isDigit(q[0]) && !isDigit(q[1])) {
        mantissa = static_cast<unsigned>(q[0] - '0');
        ++q;
    } else if (isDigit(q[0]) && !isDigit(q[2])) {
        mantissa = static_cast<unsigned>(q[0] - '0') * 10 + static_cast<unsigned>(q[1] - '0');
        q += 2;
    } else if (!(q = addDigits(q, end, mantissa))) {
        return false;
    }
    // The character at q is kept in c, read again only where q moves.
    char c = *q;
    int fractionDigits = 0;
    if (c == decimalSeparator) {
        const char* fraction = ++q;
        if (!(q = addDigits(q, end, mantissa))) return false;
        fractionDigits = static_cast<int>(q - fraction);
        if (q - digits == 1) return false;  // the separator alone
        c = *q;
    } else if (q == digits) {
        return false;
    }
    int exponent = 0;
    if (c == 'E' || c == 'e') {
        c = *++q;
        const bool exponentNegative = c == '-';
        if (c == '-' || c == '+') c = *++q;
        if (!isDigit(c)) return false;
        for (; isDigit(c); c = *++q) exponent = exponent < 100000 ? exponent * 10 + (c - '0') : exponent;
        if (exponentNegative) exponent = -exponent;
    }
    while (c == ' ') c = *++q;
    const char* lineEnd = q;
    if (c == '\r') c = *++q;
    if (c != '\n') return false;
    if (static_cast<std::size_t>(lineEnd - p) > kLongestNumberLine) return false;
    // Both operands exact, so one correctly rounded operation gives the correctly rounded
    // value, as from_chars does.
    const int power = exponent - fractionDigits;
    if (mantissa > kExactMantissa || power < -kExactPower || power > kExactPower) return false;
    const auto m = static_cast<double>(mantissa);
    const double magnitude = power >= 0 ? m * kPowersOfTen[static_cast<std::size_t>(power)]
                                        : m / kPowersOfTen[static_cast<std::size_t>(-power)];
    value = negative ? -magnitude : magnitude;
    p = q + 1;
    return true;
}

}  // namespace

bool readPlainNumberLine(const char*& p, const char* end, char decimalSeparator, double& value) {
    return readPlainLine(p, end, decimalSeparator, value);
}

std::size_t readPlainNumberLines(const char*& p, const char* end, char decimalSeparator, double* values,
                                 std::size_t most) {
    const char* at = p;  // a local pointer: the compiler need not reload it after each store
    std::size_t count = 0;
    while (count < most && at < end) {
        double value = 0;
        if (!readPlainLine(at, end, decimalSeparator, value)) break;
        values[count++] = value;
    }
    p = at;
    return count;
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

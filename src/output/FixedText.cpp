#include "output/FixedText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quill {

namespace {

constexpr std::array<double, 10> kScale = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::array<std::uint64_t, 10> kPower = {1,      10,      100,      1000,      10000,
                                                  100000, 1000000, 10000000, 100000000, 1000000000};

// Below this scaled magnitude a double product is within 1e-7 of the exact one, so the nearest
// integer is the true one unless the exact value lies right by a half; those go to to_chars.
constexpr double kFastLimit = 1e9;
constexpr double kNearHalf = 1e-6;

char* writeDigits(char* out, std::uint64_t n) {
    char tmp[20];
    char* p = tmp + sizeof tmp;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    const std::size_t size = static_cast<std::size_t>(tmp + sizeof tmp - p);
    std::memcpy(out, p, size);
    return out + size;
}

char* writeScaled(char* out, bool negative, std::uint64_t scaled, int decimals) {
    if (negative) *out++ = '-';
    const std::uint64_t power = kPower[static_cast<std::size_t>(decimals)];
    out = writeDigits(out, scaled / power);
    if (decimals == 0) return out;
    *out++ = '.';
    std::uint64_t frac = scaled % power;
    for (int i = decimals - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    return out + decimals;
}

char* writeExact(char* out, double v, int decimals) {
    char tmp[kFixedTextRoom];
    const auto result = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, decimals);
    const std::size_t size = static_cast<std::size_t>(result.ptr - tmp);
    std::memcpy(out, tmp, size);
    return out + size;
}

}  // namespace

char* writeFixed(char* out, double v, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    if (!std::isfinite(v)) v = 0.0;
    const double magnitude = std::fabs(v * kScale[static_cast<std::size_t>(decimals)]);
    if (magnitude < kFastLimit) {
        // Half up; a sum that the addition itself rounded is caught by the check on the offset.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        const auto nearest = static_cast<std::uint64_t>(magnitude + 0.5);
        const double offset = std::fabs(magnitude - static_cast<double>(nearest));
        if (0.5 - offset > kNearHalf) return writeScaled(out, std::signbit(v), nearest, decimals);
    }
    return writeExact(out, v, decimals);
}

std::string fixedText(double v, int decimals) {
    char buffer[kFixedTextRoom];
    return std::string(buffer, writeFixed(buffer, v, decimals));
}

}  // namespace quill

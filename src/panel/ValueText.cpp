/*
 * Turns track bar positions into label text: integers go straight through std::to_chars, while
 * scaled values are divided at long double precision and passed as a single double to the
 * formatters of base/NumberText.h.
 */
#include "panel/ValueText.h"

#include <charconv>

#include "base/NumberText.h"

namespace quill {
namespace {

// The quotient formed at extended precision and stored once as a double.
double scaled(int position, long double divisor) {
    return static_cast<double>(static_cast<long double>(position) / divisor);
}

}  // namespace

std::string integerText(int v) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    (void)ec;  // an int always fits
    return std::string(buffer, end);
}

std::string hundredthsFixed(int position) {
    return formatFixed(scaled(position, 100.0L), 2);
}

std::string hundredthsGeneral(int position, char decimalSeparator) {
    return formatGeneral(scaled(position, 100.0L), decimalSeparator);
}

std::string thousandthsGeneral(int position, char decimalSeparator) {
    return formatGeneral(scaled(position, 1000.0L), decimalSeparator);
}

std::string unitsGeneral(int position, char decimalSeparator) {
    // Units need no division, so the position goes to the formatter as it is, e.g. 3 as 3.0.
    return formatGeneral(static_cast<double>(position), decimalSeparator);
}

}  // namespace quill

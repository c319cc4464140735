#pragma once
// Number texts: the path-file form (locale separator), the syntax accepted when reading a
// path file, an edit field or a generator field, and the fixed/general label forms.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// 15 significant digits, shortest form; fixed for 1E-4 <= |v| < 1E15 and for 0, otherwise
// scientific with "E", "-" for negative exponents, no "+" and no leading zeros (1E-5, 1E20).
std::string formatPathNumber(double v, char decimalSeparator);

// Room formatPathNumber's text always fits in ("-1.23456789012345E-308" is 22 characters).
inline constexpr std::size_t kPathNumberRoom = 32;

// formatPathNumber's text written at out, which has kPathNumberRoom characters free; returns
// the end of the text. No allocation: a path file of millions of numbers is written this way.
char* writePathNumber(char* out, double v, char decimalSeparator);

// Optional leading spaces, optional sign, digits with at most one separator (the given one),
// optional exponent (E/e, optional sign, digits), optional trailing spaces, nothing else.
// Values that overflow a double are rejected, except texts up to the largest double's own
// 15-digit form (1.79769313486232E308), which read as the largest double; values too small
// for a double read as zero; nullopt on any failure.
std::optional<double> parseNumber(std::string_view text, char decimalSeparator);

// No number needs a line this long; a reader refuses a longer line whatever it holds.
constexpr std::size_t kLongestNumberLine = std::size_t{1} << 16;

// A path file's number line read in place, in its common form only: spaces, a sign, at most
// 19 significant digits around the separator, an exponent that keeps the value exactly
// computable (mantissa up to 2^53, power of ten up to 22), spaces, then "\n" or "\r\n".
// Gives parseNumber's value and moves p past the line end; returns false, p unchanged, for
// any other line (parseNumber then decides), and for a line longer than kLongestNumberLine
// before its line end. The text runs from p to end and holds a '\n' after p; the separator is
// not a digit, a sign, 'E', 'e', a space or a line-end character.
bool readPlainNumberLine(const char*& p, const char* end, char decimalSeparator, double& value);

// readPlainNumberLine over the lines from p, up to most of them: stops before the first line
// it does not take (or at end) and returns how many values it wrote.
std::size_t readPlainNumberLines(const char*& p, const char* end, char decimalSeparator, double* values,
                                 std::size_t most);

// parseNumber or throw ConversionError naming the text.
double textToReal(std::string_view text, char decimalSeparator);

// "0.50", "10.00": value with exactly `decimals` decimals and '.', nearest, halves to even.
std::string formatFixed(double v, int decimals);

// Shortest general form with the given separator: 1, 1.5, -0.25, 0.1.
std::string formatGeneral(double v, char decimalSeparator);

}  // namespace quill

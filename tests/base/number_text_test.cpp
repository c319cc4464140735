/*
 * Checks the number text routines in both directions. formatPathNumber and formatGeneral are
 * compared against a table of exact texts, and formatPathNumber and writePathNumber against the
 * reference formatter over a long run of random doubles. Reading is checked in two ways:
 * parseNumber and textToReal against a table of accepted and refused texts, and
 * readPlainNumberLine against parseNumber on randomly built lines, where the in-place reader may
 * decline a line but must never disagree with parseNumber. Further tests set exponents against
 * very long digit runs, read written texts back to the same text, and pin formatFixed's rounding.
 * Each random source has a fixed seed, so a failure comes back on every run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "base/Errors.h"
#include "base/NumberText.h"
#include "support/PathNumberReference.h"
#include "support/RandomDoubles.h"

namespace quill {
namespace {

// One expected text: name labels a failure, separator is the decimal mark the text must use, and
// text is the exact string both formatters must give.
struct FormatCase {
    const char* name;
    double value;
    char separator;
    const char* text;
};

// The rows fix the written form. It has at most 15 significant digits with trailing zeros dropped.
// Fixed notation covers magnitudes from 1E-4 up to just below 1E15, and scientific notation with
// an unsigned upper-case exponent covers the rest. Rounding comes first and can change the
// notation: 999999999999999.9 rounds to 1E15 and so is written in scientific form. Negative zero
// is written as plain "0".
const FormatCase kPathTexts[] = {
    {"zero", 0.0, '.', "0"},
    {"negative_zero", -0.0, '.', "0"},
    {"whole", 2.0, '.', "2"},
    {"negative_half", -1.5, '.', "-1.5"},
    {"quarter", 0.25, '.', "0.25"},
    {"comma_separator", 0.25, ',', "0,25"},
    {"tenth", 0.1, '.', "0.1"},
    {"one_ten_thousandth_is_fixed", 1e-4, '.', "0.0001"},
    {"below_one_ten_thousandth_is_scientific", 1e-5, '.', "1E-5"},
    {"sine_of_pi", 1.2246467991473532e-16, '.', "1.22464679914735E-16"},
    {"cosine_of_half_pi", 6.123233995736766e-17, '.', "6.12323399573677E-17"},
    {"scientific_uses_separator", -2.5e-7, ',', "-2,5E-7"},
    {"largest_fixed", 999999999999999.0, '.', "999999999999999"},
    {"ten_to_fifteen_is_scientific", 1e15, '.', "1E15"},
    {"rounds_up_into_scientific", 999999999999999.9, '.', "1E15"},
    {"rounds_up_into_fixed", 9.99999999999999999e-5, '.', "0.0001"},
    {"negative_rounds_up_into_fixed", -9.9999999999999995e-5, '.', "-0.0001"},
    {"rounds_up_into_a_new_digit", 9.99999999999999951, '.', "10"},
    {"twenty", 1e20, '.', "1E20"},
    {"sixteen_digits_rounded", 0.1234567890123456, '.', "0.123456789012346"},
    {"seventeen_digits_rounded", 1.0000000000000002, '.', "1"},
    {"third", 1.0 / 3.0, '.', "0.333333333333333"},
    {"large_with_fraction", 12345.678, '.', "12345.678"},
    {"largest_double", std::numeric_limits<double>::max(), '.', "1.79769313486232E308"},
    {"smallest_subnormal", std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
};

// Both entry points must agree on every row, so a change to one formatter that is not made in the
// other fails here.
TEST(NumberText, FormatPathNumber) {
    for (const FormatCase& c : kPathTexts) {
        EXPECT_EQ(formatPathNumber(c.value, c.separator), c.text) << c.name;
        EXPECT_EQ(formatGeneral(c.value, c.separator), c.text) << c.name;
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDoubles = 200'000;  // the reference's strings are far slower under the sanitizers
#else
// The count is lowered only when built with AddressSanitizer.
constexpr int kDoubles = 1'000'000;
#endif

// The fast formatter against the to_chars code it replaced, on doubles of every kind.
TEST(NumberText, PathNumberMatchesReference) {
    // A fixed seed yields the same doubles on every run, so a mismatch can be replayed.
    test::RandomDoubles doubles(20261215);
    for (int i = 0; i < kDoubles; ++i) {
        const double v = doubles.next();
        for (char separator : {'.', ','}) {
            const std::string expected = reference::formatPathNumber(v, separator);
            // The hexfloat form shows the exact bits of the failing value, so it can be put back
            // into a row of kPathTexts as written.
            ASSERT_EQ(formatPathNumber(v, separator), expected) << std::hexfloat << v;
            char buffer[kPathNumberRoom];
            // The same value goes through writePathNumber into a buffer of kPathNumberRoom
            // characters, and the text it writes must equal the reference text.
            ASSERT_EQ(std::string(buffer, writePathNumber(buffer, v, separator)), expected);
        }
    }
}

// A random number line: mostly of the accepted syntax, with spaces, signs, leading zeros,
// long digit runs, both separators, exponents of every size, and now and then a foreign
// character, a lone separator or a stray CR.
std::string randomNumberLine(std::mt19937_64& rng, char separator) {
    // Returns a number from 0 to n-1 by remainder, so n must be positive.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Builds from 0 to most digits. Each digit is '0' with a chance of 1/3 + 2/3 × 1/10 = 0.4, so
    // leading zeros and zero runs are common.
    const auto digits = [&](int most) {
        std::string d;
        for (int i = pick(most + 1); i > 0; --i) d += static_cast<char>('0' + (pick(3) == 0 ? 0 : pick(10)));
        return d;
    };
    // There are twelve foreign texts, matching the pick(12) below that chooses one of them.
    static const char* const kForeign[] = {"x", "\t", "\r", "inf", "nan", "0x1p3",
                                           ".", ",",  "--", "e",   "E+",  "\v"};
    // A quarter of the lines start with one or two spaces; the rest start with none.
    std::string line(static_cast<std::size_t>(pick(4) == 0 ? pick(3) : 0), ' ');
    line += pick(3) == 0 ? (pick(2) ? "-" : "+") : "";
    // A quarter of the whole parts may run to 25 digits, more than a double can hold exactly, so
    // the reader's rounding of long runs is exercised.
    line += digits(pick(4) == 0 ? 25 : 6);
    // Two lines in three get a separator. One in ten of those gets the other mark, which
    // parseNumber refuses under this separator.
    if (pick(3) != 0) line += pick(10) == 0 ? (separator == '.' ? ',' : '.') : separator;
    line += digits(pick(4) == 0 ? 25 : 16);
    if (pick(3) == 0) {
        line += pick(2) ? 'E' : 'e';
        line += pick(3) == 0 ? (pick(2) ? "-" : "+") : "";
        // One exponent in twenty is 31 zeros followed by up to 3 digits, to check that leading
        // zeros in an exponent do not count toward its size. Otherwise the exponent has up to 3
        // digits, or up to 7 once in six times.
        line += pick(20) == 0 ? "0000000000000000000000000000000" + digits(3) : digits(pick(6) == 0 ? 7 : 3);
    }
    line.append(static_cast<std::size_t>(pick(5) == 0 ? pick(3) : 0), ' ');
    // One line in twelve gets a foreign text at any position, including the very start and the
    // end.
    if (pick(12) == 0)
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), kForeign[pick(12)]);
    return line;
}

// The in-place reader gives parseNumber's value whenever it takes a line, and leaves every
// other line to it untouched.
TEST(NumberText, PlainNumberLineAgreesWithParseNumber) {
    // This fixed seed makes the generated lines the same on every run.
    std::mt19937_64 rng(1215);
    int taken = 0;
    const int kLines = 400'000;
    for (int i = 0; i < kLines; ++i) {
        // Even-numbered lines use '.' and odd-numbered lines use ','.
        const char separator = (i & 1) ? ',' : '.';
        const std::string line = randomNumberLine(rng, separator);
        // A second line "9" follows the line's LF or CRLF ending, so a reader that ran past the
        // end of the first line would give a different value or end position.
        const std::string text = line + ((rng() & 1) ? "\r\n" : "\n") + "9\n";
        // The search starts at the end of the line because a generated line never contains '\n'.
        // lineEnd is the offset just past the first line's newline.
        const std::size_t lineEnd = text.find("\n", line.size()) + 1;
        const char* p = text.data();
        double value = 0;
        const bool read = readPlainNumberLine(p, text.data() + text.size(), separator, value);
        // asRead is the first line without its '\n'. The next line also drops one '\r', as a CRLF
        // ending leaves, so a line that itself ends in a foreign "\r" and has an LF ending loses
        // that '\r' too.
        std::string_view asRead(text.data(), lineEnd - 1);
        if (!asRead.empty() && asRead.back() == '\r') asRead.remove_suffix(1);
        const std::optional<double> expected = parseNumber(asRead, separator);
        // A refused line must leave p at the start, so the caller can hand the same text to
        // parseNumber.
        if (!read) {
            ASSERT_EQ(p, text.data()) << line;
            continue;
        }
        ++taken;
        // The reader may take only lines that parseNumber accepts. The values are compared bit for
        // bit, so 0.0 and -0.0 count as different.
        ASSERT_TRUE(expected.has_value()) << line;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(*expected)) << line;
        ASSERT_EQ(p, text.data() + lineEnd) << line;
    }
    // At least a quarter of the lines must be taken, so a reader that refuses almost everything
    // cannot pass.
    EXPECT_GT(taken, kLines / 4);
    // Every text the program writes for values from 1E-7 to 1E7 is read in place.
    test::RandomDoubles doubles(7);
    for (int i = 0; i < 10'000; ++i) {
        // fmod keeps the sign and limits the magnitude to below 1e7. fmod of an infinity gives
        // NaN, which the next line skips.
        const double v = std::fmod(doubles.next(), 1e7);
        if (!std::isfinite(v) || std::fabs(v) < 1e-7) continue;
        // A comma separator with a CRLF ending stands for a written line as a Windows-style file
        // would hold it.
        const std::string text = formatPathNumber(v, ',') + "\r\n";
        const char* p = text.data();
        double value = 0;
        ASSERT_TRUE(readPlainNumberLine(p, text.data() + text.size(), ',', value)) << text;
        EXPECT_EQ(value, *parseNumber(formatPathNumber(v, ','), ',')) << text;
    }
}

// One parse row: accepted says whether parseNumber must return a value, and value is checked only
// when it does.
struct ParseCase {
    const char* name;
    const char* text;
    char separator;
    bool accepted;
    double value;
};

// The rows allow an optional single sign, spaces only around the number, and an empty side on
// either side of the separator but not on both. They refuse tabs, CR, hex, inf and nan, and an
// exponent without digits. Underflow gives a zero that keeps the sign, and overflow is refused.
// The 15-digit text written for the largest double reads back as that double, while the 16-digit
// text 1.797693134862321E308 is refused as overflow.
const ParseCase kParses[] = {
    {"integer", "2", '.', true, 2.0},
    {"leading_separator", ".5", '.', true, 0.5},
    {"trailing_separator", "5.", '.', true, 5.0},
    {"comma_separator", "1,5", ',', true, 1.5},
    {"plus_sign", "+1.25", '.', true, 1.25},
    {"minus_sign", "-0.75", '.', true, -0.75},
    {"spaces_around", "  3.5  ", '.', true, 3.5},
    {"exponent_upper", "6.12323399573677E-17", '.', true, 6.12323399573677e-17},
    {"exponent_lower_plus", "1e+3", '.', true, 1000.0},
    {"exponent_without_sign", "1E20", '.', true, 1e20},
    {"long_constant", "1.5707963267948966192313216916398", '.', true, 1.5707963267948966},
    {"underflow_is_zero", "1e-400", '.', true, 0.0},
    {"underflow_negative", "-1e-400", '.', true, -0.0},
    {"zero_with_huge_exponent", "0e999999", '.', true, 0.0},
    {"empty", "", '.', false, 0},
    {"only_spaces", "   ", '.', false, 0},
    {"nan", "nan", '.', false, 0},
    {"inf", "inf", '.', false, 0},
    {"infinity", "-Infinity", '.', false, 0},
    {"overflow", "1e400", '.', false, 0},
    {"overflow_by_digits",
     "1797693134862315800000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000000000000",
     '.', false, 0},
    {"huge_exponent", "1e99999999999999999999999", '.', false, 0},
    {"largest_double_written", "1.79769313486232E308", '.', true, std::numeric_limits<double>::max()},
    {"largest_double_written_negative", "-1,79769313486232e308", ',', true,
     -std::numeric_limits<double>::max()},
    {"just_above_largest_written", "1.797693134862321E308", '.', false, 0},
    {"largest_written_other_digits", "17976931348623.2e295", '.', true, std::numeric_limits<double>::max()},
    {"other_separator", "1,5", '.', false, 0},
    {"point_under_comma", "1.5", ',', false, 0},
    {"two_separators", "1.2.3", '.', false, 0},
    {"lone_separator", ".", '.', false, 0},
    {"lone_sign", "-", '.', false, 0},
    {"double_sign", "--1", '.', false, 0},
    {"exponent_without_digits", "1E", '.', false, 0},
    {"exponent_sign_only", "1e-", '.', false, 0},
    {"exponent_alone", "e5", '.', false, 0},
    {"hex", "0x10", '.', false, 0},
    {"tab", "\t1", '.', false, 0},
    {"trailing_letter", "1.5x", '.', false, 0},
    {"space_inside", "1 5", '.', false, 0},
    {"carriage_return", "1.5\r", '.', false, 0},
};

TEST(NumberText, ParseNumber) {
    for (const ParseCase& c : kParses) {
        const std::optional<double> got = parseNumber(c.text, c.separator);
        ASSERT_EQ(got.has_value(), c.accepted) << c.name;
        // A refused text must also make textToReal throw ConversionError, so the two readers
        // refuse the same texts.
        if (!c.accepted) {
            EXPECT_THROW(textToReal(c.text, c.separator), ConversionError) << c.name;
            continue;
        }
        EXPECT_EQ(*got, c.value) << c.name;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared separately for the
        // underflow rows.
        EXPECT_EQ(std::signbit(*got), std::signbit(c.value)) << c.name;
        EXPECT_EQ(textToReal(c.text, c.separator), c.value) << c.name;
    }
}

TEST(NumberText, ConversionErrorNamesTheText) {
    try {
        textToReal("1,5", '.');
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        // The message quotes the text exactly as given, including a separator that belongs to the
        // other locale.
        EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
    }
}

// A long run of digits moves the value as far as the exponent does: the exponent is never
// cut short against them.
TEST(NumberText, ExponentOutweighedByDigits) {
    // 1 followed by 100400 zeros is 1e100400, and 0. followed by 100400 zeros and a 1 is
    // 1e-100401.
    const std::string zeros(100400, '0');
    struct Row {
        const char* name;
        std::string text;
        bool accepted;
        double value;
    };
    // The rows work out as follows: 1e100400 × 1e-1000000 = 1e-899600, which underflows to 0 and
    // is accepted. 1e-100401 × 1e1000000 = 1e899599, which overflows and is refused. 1e100400 ×
    // 1e-100300 = 1e100 exactly.
    const Row rows[] = {
        {"long_whole_tiny_exponent", "1" + zeros + "e-1000000", true, 0.0},
        {"long_fraction_huge_exponent", "0." + zeros + "1e1000000", false, 0.0},
        {"long_whole_small_exponent", "1" + zeros + "e-100300", true, 1e100},
    };
    for (const Row& r : rows) {
        const std::optional<double> got = parseNumber(r.text, '.');
        ASSERT_EQ(got.has_value(), r.accepted) << r.name;
        if (r.accepted) {
            EXPECT_EQ(*got, r.value) << r.name;
        }
    }
}

// Written texts read back to the same 15 significant digits, under either separator.
TEST(NumberText, PathTextsReadBack) {
    // The values cover zero, a value at the fixed/scientific boundary, very small and very large
    // magnitudes, both signs and the smallest subnormal.
    const double values[] = {0.0,
                             1e-5,
                             -3.0e-300,
                             0.1,
                             2.0 / 3.0,
                             1e15,
                             -123456.789,
                             6.02214076e23,
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    for (char separator : {'.', ','}) {
        for (double v : values) {
            const std::string text = formatPathNumber(v, separator);
            const std::optional<double> back = parseNumber(text, separator);
            ASSERT_TRUE(back.has_value()) << text;
            // Formatting the value read back must give the same text, so writing a value a second
            // time does not change the file.
            EXPECT_EQ(formatPathNumber(*back, separator), text);
            // The allowed error is relative to 15 digits. For 0 and denorm_min it is 0, because
            // denorm_min × 1e-14 underflows to zero, so those two must read back exactly.
            EXPECT_NEAR(*back, v, std::fabs(v) * 1e-14) << text;
        }
    }
}

struct FixedCase {
    const char* name;
    double value;
    int decimals;
    const char* text;
};

// The rows round ties to even (0.125 gives 0.12, 0.375 gives 0.38). A negative value that rounds
// to zero is written without a minus sign, and a negative decimals count is treated as zero.
const FixedCase kFixed[] = {
    {"half", 0.5, 3, "0.500"},
    {"negative", -1.3372, 3, "-1.337"},
    {"whole", 2.0, 3, "2.000"},
    {"two_decimals", 10.0, 2, "10.00"},
    {"tie_to_even_down", 0.125, 2, "0.12"},
    {"tie_to_even_up", 0.375, 2, "0.38"},
    {"negative_rounding_to_zero", -0.0001, 3, "0.000"},
    {"negative_zero", -0.0, 3, "0.000"},
    {"no_decimals", 2.5, 0, "2"},
    {"negative_decimals_mean_none", 3.0, -2, "3"},
};

TEST(NumberText, FormatFixed) {
    for (const FixedCase& c : kFixed) EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.name;
}

}  // namespace
}  // namespace quill

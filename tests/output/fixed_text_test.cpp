// The fixed-point texts: exact forms, and the fast path against std::to_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "output/FixedText.h"

namespace quill {
namespace {

// std::to_chars in fixed form with the given decimal count rounds exactly, so its text serves as
// the expected answer.
std::string reference(double v, int decimals) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

struct FixedCase {
    const char* name;
    double value;
    int decimals;
    const char* text;
};

class FixedText : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedText, WritesTheRoundedText) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(fixedText(c.value, c.decimals), c.text);
}

// Each case's name becomes its test name through the lambda. NaN and infinity are expected to come
// out as zero with the requested decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedText,
    ::testing::Values(FixedCase{"zero", 0.0, 4, "0.0000"}, FixedCase{"centre", 1030.0, 4, "1030.0000"},
                      FixedCase{"half", 1100.5, 4, "1100.5000"}, FixedCase{"quarter", 610.25, 4, "610.2500"},
                      FixedCase{"third", 100.0 / 3, 3, "33.333"},
                      FixedCase{"twoThirds", 200.0 / 3, 3, "66.667"},
                      FixedCase{"smallWidth", 0.1, 3, "0.100"}, FixedCase{"belowOne", 0.0625, 4, "0.0625"},
                      // 0.03125 and 2.5 are exact binary ties: to nearest, halves to even.
                      FixedCase{"exactTieDown", 0.03125, 4, "0.0312"},
                      FixedCase{"exactTieUp", 0.09375, 4, "0.0938"}, FixedCase{"noDecimals", 2.5, 0, "2"},
                      FixedCase{"negative", -12.34567, 3, "-12.346"},
                      FixedCase{"huge", 1e20, 3, "100000000000000000000.000"},
                      FixedCase{"notANumber", std::numeric_limits<double>::quiet_NaN(), 3, "0.000"},
                      FixedCase{"infinity", std::numeric_limits<double>::infinity(), 4, "0.0000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedTextSweep, AgreesWithToCharsEverywhere) {
    // A fixed seed makes every run draw the same 200000 values.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> coordinate(30.0, 2030.0);
    std::uniform_real_distribution<double> wide(-1e6, 1e6);
    for (int i = 0; i < 200000; ++i) {
        const double v = i % 2 == 0 ? coordinate(random) : wide(random);
        // Even draws are drawing-range coordinates at 4 decimals. Odd draws span plus or minus a
        // million, with 0 to 6 decimals taken from i % 7.
        const int decimals = i % 2 == 0 ? 4 : i % 7;
        ASSERT_EQ(fixedText(v, decimals), reference(v, decimals)) << v;
    }
    // Values next to the halfway points, where a careless rounding goes wrong.
    for (int k = 0; k < 20000; ++k) {
        // Odd multiples of 0.00005 above 30, such as 30.00005, sit halfway between 4-decimal
        // steps; most are not exact in binary, so only the reference decides.
        const double tie = (2 * k + 1) / 20000.0 + 30.0;
        // The values one ulp below and one ulp above each tie are checked as well.
        for (double v : {std::nextafter(tie, 0.0), tie, std::nextafter(tie, 1e9)}) {
            ASSERT_EQ(fixedText(v, 4), reference(v, 4)) << v;
        }
    }
}

}  // namespace
}  // namespace quill

// The number formats the screens show, with the defined decimal point and half-away-from-zero rounding
// on the number's exact value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/NumberText.h"

namespace sb {
namespace {

// Tables of values and expected strings pin down NumberText's fixed, trimmed and percent formats,
// and the last test covers prefixes, non-finite values and limits. Rounding looks at the exact
// binary value, so a decimal that seems to be a tie may fall either way.
struct Case {
    double value;
    int decimals;
    const char* expected;
};

// 0.05 is stored slightly above the tie and gives 0.1, while 1.005 lies below it. A result that
// rounds to zero loses its minus sign, and digits are not grouped.
TEST(NumberText, FixedDecimals) {
    const Case cases[] = {
        {0.5, 1, "0.5"},
        {0.25, 1, "0.3"},
        {0.05, 1, "0.1"},
        {999.5, 0, "1000"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {1.005, 2, "1.00"},  // 1.005 is stored as 1.00499...
        {0.125, 2, "0.13"},
        {-0.4, 0, "0"},
        {-0.0, 1, "0.0"},
        {0, 0, "0"},
        {123456789, 0, "123456789"},
        {0.1, 15, "0.100000000000000"},
        {7, 2, "7.00"},
        {1e15, 0, "1000000000000000"},
        {0.999, 2, "1.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.expected) << c.value;
}

// Zeros are dropped after rounding and only behind the decimal point: 999.999 becomes 1000.00 and
// then 1000, not 1.
TEST(NumberText, UpToDecimalsDropsTrailingZeros) {
    const Case cases[] = {
        {1.5, 2, "1.5"},      {1.234, 2, "1.23"},     {1.235, 2, "1.24"}, {2, 2, "2"},
        {999.999, 2, "1000"}, {1.2345678, 2, "1.23"}, {0.001, 2, "0"},    {-0.001, 2, "0"},
        {-1.10, 2, "-1.1"},   {10.0, 2, "10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::UpTo(c.value, c.decimals), c.expected) << c.value;
}

// Unlike the fixed format, percentages group thousands: 12.345 is 1234.5 percent, shown as 1,235%.
TEST(NumberText, PercentScalesWithoutBinaryError) {
    const Case cases[] = {
        {0.6, 0, "60%"},       {0.98, 0, "98%"},  {1, 0, "100%"},
        {0.375, 0, "38%"},     {0.285, 0, "28%"},  // 37.5 is exact; 0.285 is 0.28499...
        {0.005, 0, "1%"},      {0, 0, "0%"},      {12.345, 0, "1,235%"},
        {0.12345, 1, "12.3%"}, {-0.5, 0, "-50%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Percent(c.value, c.decimals), c.expected) << c.value;
}

TEST(NumberText, LiteralFormatsAndOddValues) {
    EXPECT_EQ(NumberText::Multiplier(3), "X3");
    EXPECT_EQ(NumberText::PlusPercent(25), "+25%");
    EXPECT_EQ(NumberText::Fixed(std::nan(""), 1), "NaN");
    EXPECT_EQ(NumberText::UpTo(std::numeric_limits<double>::infinity(), 2), "Infinity");
    // Non-finite values get no percent sign.
    EXPECT_EQ(NumberText::Percent(-std::numeric_limits<double>::infinity(), 0), "-Infinity");
    EXPECT_EQ(NumberText::Fixed(1.25, 99), NumberText::Fixed(1.25, 15));  // decimals kept in range
    // The largest double is written out in full, with no exponent and no cut-off.
    EXPECT_EQ(NumberText::Fixed(std::numeric_limits<double>::max(), 0).size(), 309u);
    NumberFormat comma;
    comma.decimalSeparator = ',';
    EXPECT_EQ(NumberText::UpTo(1.5, 2, comma), "1,5");
}

}  // namespace
}  // namespace sb

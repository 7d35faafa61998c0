// Number-to-text helpers for the formats the screens use, one each, all with the same defined number
// format (decimal point '.', thousands grouped with ',' in percentages only, '%' written right after
// the number), so the game shows the same text on every machine:
//   Fixed(v, 1)       "{0:F1}"   one decimal          0.25 -> "0.3"   (F0, "0.0", "0.00" likewise)
//   UpTo(v, 2)        "{0:0.##}" up to two decimals   1.5 -> "1.5", 1.234 -> "1.23", 2 -> "2"
//   Percent(v, 0)     "{0:P0}"   a percentage         0.6 -> "60%", 12.345 -> "1,235%"
//   Multiplier(n)     "X{0}"                          3 -> "X3"
//   PlusPercent(n)    "+{0}%"                         15 -> "+15%"
// Rounding is half away from zero on the exact value of the number (2.5 -> "3", 0.125 with two
// decimals -> "0.13"; 2.675, stored as 2.67499..., -> "2.67"). A result that rounds to zero never shows
// a minus sign. NaN and infinities read "NaN", "Infinity" and "-Infinity".
#pragma once
#include <cstdint>
#include <string>

namespace sb {

struct NumberFormat {
    char decimalSeparator = '.';
    char groupSeparator = ',';
    const char* percentSymbol = "%";
};

class NumberText {
public:
    // `decimals` is kept in [0, 15].
    static std::string Fixed(double value, int decimals, const NumberFormat& f = {});
    static std::string UpTo(double value, int maxDecimals, const NumberFormat& f = {});
    static std::string Percent(double value, int decimals, const NumberFormat& f = {});
    static std::string Multiplier(int64_t value);
    static std::string PlusPercent(int64_t value);
    static std::string Integer(int64_t value) { return std::to_string(value); }
};

}  // namespace sb

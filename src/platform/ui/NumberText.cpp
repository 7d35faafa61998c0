/*
 * Formats numbers by working on their decimal digits as text, so scaling and rounding add no
 * floating-point error. Fixed, UpTo and Percent deal with non-finite values first, clamp the
 * decimals, round the magnitude with RoundedDigits, and let Localise add separators and the sign
 * last. The integer helpers just join text.
 */
#include "platform/ui/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sb {

namespace {

// Extra decimals printed beyond those kept, so that snprintf's own rounding happens far behind the
// digit that decides ours.
constexpr int kGuardDigits = 64;

// |value| * 10^shift rounded half away from zero to `decimals` decimals, as digits with a '.' (or none
// when decimals is 0). Works on glibc's exact decimal expansion, so no binary multiplication error.
std::string RoundedDigits(double magnitude, int shift, int decimals) {
    // Large enough for the callers' limits: 309 integer digits, the point and 15 + 2 + 64 decimals
    // make 391 characters.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals + shift + kGuardDigits, magnitude);
    std::string s(buf);
    const size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    // Move the decimal point `shift` places to the right.
    intPart += frac.substr(0, static_cast<size_t>(shift));
    frac.erase(0, static_cast<size_t>(shift));
    // The first dropped digit alone decides. For 12.345 as a percentage without decimals, the
    // digits split into "1234" and "5000...", so the result is "1235".
    const bool roundUp =
        frac.size() > static_cast<size_t>(decimals) && frac[static_cast<size_t>(decimals)] >= '5';
    std::string digits = intPart + frac.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        // Carries through trailing nines: 9.96 to one decimal gives "99", then "00", then "100",
        // which becomes "10.0" once the point is back.
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
            digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[static_cast<size_t>(i)];
        }
    }
    // Strip leading zeros of the integer part (keep one).
    const size_t intLen = digits.size() - static_cast<size_t>(decimals);
    // Moving the point can leave zeros in front: 0.05 as a percentage gives "005", shown as "5".
    size_t lead = 0;
    while (lead + 1 < intLen && digits[lead] == '0')
        ++lead;
    digits.erase(0, lead);
    if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    return digits;
}

// Tested on the rounded text, so -0.04 to one decimal reads "0.0" without a sign.
bool IsZero(const std::string& digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.'; });
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

std::string Localise(std::string digits, bool negative, const NumberFormat& f, bool group) {
    const size_t dot = digits.find('.');
    if (dot != std::string::npos) digits[dot] = f.decimalSeparator;
    if (group) {
        const size_t intLen = dot == std::string::npos ? digits.size() : dot;
        // Working from the right keeps the remaining positions valid: "1234567" gets a separator
        // at 4, then at 1. The sign is added afterwards so that it is not counted as a digit.
        for (size_t i = intLen; i > 3; i -= 3)
            digits.insert(i - 3, 1, f.groupSeparator);
    }
    if (negative) digits.insert(digits.begin(), '-');
    return digits;
}

}  // namespace

std::string NumberText::Fixed(double value, int decimals, const NumberFormat& f) {
    if (!std::isfinite(value)) return NonFinite(value);
    decimals = std::clamp(decimals, 0, 15);
    std::string d = RoundedDigits(std::fabs(value), 0, decimals);
    return Localise(d, value < 0 && !IsZero(d), f, false);
}

std::string NumberText::UpTo(double value, int maxDecimals, const NumberFormat& f) {
    if (!std::isfinite(value)) return NonFinite(value);
    maxDecimals = std::clamp(maxDecimals, 0, 15);
    std::string d = RoundedDigits(std::fabs(value), 0, maxDecimals);
    // Without a point the zeros belong to the integer, and stripping them would turn "100" into
    // "1".
    if (d.find('.') != std::string::npos) {
        while (d.back() == '0')
            d.pop_back();
        if (d.back() == '.') d.pop_back();
    }
    return Localise(d, value < 0 && !IsZero(d), f, false);
}

std::string NumberText::Percent(double value, int decimals, const NumberFormat& f) {
    if (!std::isfinite(value)) return NonFinite(value);
    decimals = std::clamp(decimals, 0, 15);
    // The shift of 2 moves the point in the text instead of multiplying by 100, which could itself
    // round.
    std::string d = RoundedDigits(std::fabs(value), 2, decimals);
    return Localise(d, value < 0 && !IsZero(d), f, true) + f.percentSymbol;
}

std::string NumberText::Multiplier(int64_t value) {
    std::string s("X");
    s += std::to_string(value);
    return s;
}

std::string NumberText::PlusPercent(int64_t value) {
    std::string s("+");
    s += std::to_string(value);
    s += '%';
    return s;
}

}  // namespace sb

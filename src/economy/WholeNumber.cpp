/*
 * Converts typed text to a 32-bit number by trimming white space, taking off one sign and
 * accumulating the digits as a 64-bit magnitude. The range is settled once the sign is applied.
 * Every refusal returns no value together with its reason.
 */
#include "economy/WholeNumber.h"

#include <limits>

namespace sb {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

WholeNumberParse ParseWholeNumber(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    std::string_view s = text.substr(begin, end - begin);
    if (s.empty()) return {std::nullopt, "the text is empty"};

    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return {std::nullopt, "a sign without digits"};

    // Accumulate the magnitude in 64 bits; stop as soon as it leaves the 32-bit range so any number of
    // digits is safe.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;  // |INT32_MIN|
    int64_t magnitude = 0;
    bool tooLarge = false;
    for (char c : s) {
        if (c < '0' || c > '9') return {std::nullopt, "not a whole number"};
        // Past the limit the loop only checks characters, so "99999999999x" is refused as not a
        // whole number, not as out of range.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > kLimit) tooLarge = true;
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // The magnitude 2147483648 passes the loop's limit, so the sign decides here: "-2147483648" is
    // accepted and "2147483648" is refused.
    if (tooLarge || value > std::numeric_limits<int32_t>::max())
        return {std::nullopt, "outside the 32-bit range"};
    return {static_cast<int32_t>(value), {}};
}

}  // namespace sb

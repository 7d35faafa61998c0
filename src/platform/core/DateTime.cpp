/*
 * Turns dates into day or second counts from 1970-01-01 and back, so that calendar arithmetic
 * becomes integer addition. Arithmetic clamps its counts to the supported years and then builds
 * the result with the private constructor, which checks nothing. Parsed text and the system clock
 * go through Make instead, which checks the parts. Format and Parse walk a pattern with the same
 * token lookup, and their parts arrays must keep the order of its indexes.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <ctime>

namespace sb {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days-from-civil algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Counts years from March, so January and February belong to the previous year and the leap
    // day falls last, where it shifts no other month.
    y -= m <= 2;
    // Subtracting 399 first makes the truncating division round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0. For 7 March 2026 it is 0 + 7 - 1 = 6, doe is 9502, and
    // the result is 5 * 146097 + 9502 - 719468 = 20519.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // 400-year era: 9502 gives 9496 / 365 = 26.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

// Order matters here: the second limits are computed from the day limits above them.
const int64_t kMinDay = DaysFromCivil(DateTime::kMinYear, 1, 1);
const int64_t kMaxDay = DaysFromCivil(DateTime::kMaxYear, 12, 31);
const int64_t kMinSecond = kMinDay * kSecondsPerDay;
const int64_t kMaxSecond = kMaxDay * kSecondsPerDay + kSecondsPerDay - 1;

// The pattern tokens, longest first so that "yyyy" is tried before anything shorter.
struct Token {
    std::string_view text;
    int part;  // index into the parts array below: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second
};
constexpr Token kTokens[] = {{"yyyy", 0}, {"MM", 1}, {"dd", 2}, {"HH", 3}, {"mm", 4}, {"ss", 5}};

// Letter case decides between month (MM) and minute (mm). Near the pattern's end substr returns a
// shorter piece, which cannot equal a longer token, so a lone final "d" counts as a literal.
const Token* TokenAt(std::string_view pattern, size_t i) {
    for (const Token& t : kTokens)
        if (pattern.substr(i, t.text.size()) == t.text) return &t;
    return nullptr;
}

// Fills from the right, so 7 in two digits gives "07". Digits beyond the width are lost, and the
// width must not exceed the buffer's 8.
void AppendPadded(std::string& out, int value, size_t digits) {
    char buf[8];
    for (size_t i = digits; i-- > 0;) {
        buf[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buf, digits);
}

}  // namespace

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second) {
    if (year < kMinYear || year > kMaxYear) return std::nullopt;
    if (month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::Date() const {
    return DateTime(year_, month_, day_, 0, 0, 0);
}

int64_t DateTime::DayNumber() const {
    return DaysFromCivil(year_, month_, day_);
}

int64_t DateTime::SecondNumber() const {
    return DayNumber() * kSecondsPerDay + hour_ * 3600 + minute_ * 60 + second_;
}

DateTime DateTime::FromSecondNumber(int64_t seconds) {
    seconds = std::clamp(seconds, kMinSecond, kMaxSecond);
    int64_t day = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Before 1970 the remainder can be negative: -1 gives day 0 and rest -1, which becomes day -1
    // and rest 86399, that is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --day;
    }
    Civil c = CivilFromDays(day);
    const int r = static_cast<int>(rest);
    return DateTime(c.year, c.month, c.day, r / 3600, r / 60 % 60, r % 60);
}

DateTime DateTime::AddDays(int64_t days) const {
    // Bring the step into the supported span first so that the sum cannot overflow.
    days = std::clamp(days, kMinDay - kMaxDay, kMaxDay - kMinDay);
    int64_t day = std::clamp(DayNumber() + days, kMinDay, kMaxDay);
    Civil c = CivilFromDays(day);
    return DateTime(c.year, c.month, c.day, hour_, minute_, second_);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
    // Limits the step to the whole supported span, so the sum fits in 64 bits; FromSecondNumber
    // then clamps the sum itself.
    seconds = std::clamp(seconds, kMinSecond - kMaxSecond, kMaxSecond - kMinSecond);
    return FromSecondNumber(SecondNumber() + seconds);
}

int DateTime::DaysBetween(const DateTime& from, const DateTime& to) {
    return static_cast<int>(to.DayNumber() - from.DayNumber());  // at most ~3.65 million
}

int64_t DateTime::SecondsBetween(const DateTime& from, const DateTime& to) {
    return to.SecondNumber() - from.SecondNumber();
}

std::string DateTime::Format(std::string_view pattern) const {
    const int parts[6] = {year_, month_, day_, hour_, minute_, second_};
    std::string out;
    out.reserve(pattern.size() + 4);
    for (size_t i = 0; i < pattern.size();) {
        if (const Token* t = TokenAt(pattern, i)) {
            AppendPadded(out, parts[t->part], t->text.size());
            i += t->text.size();
        } else {
            out.push_back(pattern[i++]);
        }
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, std::string_view pattern) {
    int parts[6] = {1, 1, 1, 0, 0, 0};
    bool seen[6] = {};
    size_t pos = 0;
    for (size_t i = 0; i < pattern.size();) {
        if (const Token* t = TokenAt(pattern, i)) {
            const size_t n = t->text.size();
            // pos never passes the end of the text, so this unsigned subtraction cannot wrap.
            if (text.size() - pos < n) return std::nullopt;
            int value = 0;
            for (size_t k = 0; k < n; ++k) {
                const char c = text[pos + k];
                if (c < '0' || c > '9') return std::nullopt;
                value = value * 10 + (c - '0');
            }
            // A token written twice must say the same thing both times.
            if (seen[t->part] && parts[t->part] != value) return std::nullopt;
            parts[t->part] = value;
            seen[t->part] = true;
            pos += n;
            i += n;
        } else {
            if (pos >= text.size() || text[pos] != pattern[i]) return std::nullopt;
            ++pos;
            ++i;
        }
    }
    if (pos != text.size()) return std::nullopt;
    return Make(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

DateTime SystemLocalClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Falls back to UTC when the local conversion fails, and to the default 0001-01-01 when both
    // do.
    if (localtime_r(&now, &tm) == nullptr && gmtime_r(&now, &tm) == nullptr) return DateTime();
    const int year = std::clamp(tm.tm_year + 1900, DateTime::kMinYear, DateTime::kMaxYear);
    // tm_sec reaches 60 on a leap second.
    const int second = std::min(tm.tm_sec, 59);
    // tm_mon counts from 0, so March arrives as 2.
    return DateTime::Make(year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, second)
        .value_or(DateTime());
}

}  // namespace sb

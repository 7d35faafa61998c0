// The device's local calendar date and time of day (no time zone, no fractions of a second), with
// pattern formatting and strict parsing ("dd/MM/yyyy" -> "07/03/2026"), and day and second arithmetic.
// ILocalClock is where game code reads "now": the system clock on devices, a settable one in tests.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sb {

// A valid local date and time between 0001-01-01 00:00:00 and 9999-12-31 23:59:59. Built only through
// Make or Parse, so every DateTime value names a real calendar moment.
class DateTime {
public:
    static constexpr int kMinYear = 1;
    static constexpr int kMaxYear = 9999;

    // 0001-01-01 00:00:00.
    DateTime() = default;
    // The moment given, or nothing when a part is out of range (month 13, 30 February, hour 24...).
    static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    int Hour() const { return hour_; }
    int Minute() const { return minute_; }
    int Second() const { return second_; }

    // The same day at midnight.
    DateTime Date() const;
    // Calendar arithmetic; results beyond the supported range stop at its first or last moment.
    DateTime AddDays(int64_t days) const;
    DateTime AddSeconds(int64_t seconds) const;
    // Calendar days from `from`'s date to `to`'s date (times of day ignored); negative when `to` is earlier.
    static int DaysBetween(const DateTime& from, const DateTime& to);
    // Seconds from `from` to `to`, both read as local wall-clock times.
    static int64_t SecondsBetween(const DateTime& from, const DateTime& to);

    // Text of this moment in `pattern`: the tokens dd, MM, yyyy, HH, mm and ss become the two-digit
    // day, month, hour (00-23), minute, second and the four-digit year; every other character is copied.
    std::string Format(std::string_view pattern) const;
    // Reads text written in `pattern`: each token takes exactly its number of digits, every other
    // character must match itself, nothing may follow. Parts the pattern lacks take their smallest value
    // (day 1, month 1, year 1, time 00:00:00). Impossible dates ("31/04/2026") and malformed text give
    // nothing.
    static std::optional<DateTime> Parse(std::string_view text, std::string_view pattern);

    static bool IsLeapYear(int year);
    // Days in `month` (1-12) of `year`; 0 for a month out of range.
    static int DaysInMonth(int year, int month);

    auto operator<=>(const DateTime&) const = default;

private:
    DateTime(int y, int mo, int d, int h, int mi, int s)
        : year_(y), month_(mo), day_(d), hour_(h), minute_(mi), second_(s) {}
    int64_t DayNumber() const;
    int64_t SecondNumber() const;
    static DateTime FromSecondNumber(int64_t seconds);

    // Field order makes the defaulted comparison chronological.
    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
};

// Source of the current local date and time.
class ILocalClock {
public:
    virtual ~ILocalClock() = default;
    virtual DateTime Now() const = 0;
};

// The operating system's clock in the device's time zone.
class SystemLocalClock final : public ILocalClock {
public:
    DateTime Now() const override;
};

// A clock that shows what it is told; tests move it across midnights, month ends and leap days.
class FixedLocalClock final : public ILocalClock {
public:
    FixedLocalClock() = default;
    explicit FixedLocalClock(DateTime now) : now_(now) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void AdvanceSeconds(int64_t seconds) { now_ = now_.AddSeconds(seconds); }
    void AdvanceDays(int64_t days) { now_ = now_.AddDays(days); }

private:
    DateTime now_;
};

}  // namespace sb

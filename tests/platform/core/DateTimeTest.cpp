// Local dates and times: validation, pattern formatting and strict parsing, calendar arithmetic across
// month ends, year ends and leap years, and the clocks that supply "now".
#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "platform/core/DateTime.h"

namespace sb {
namespace {

// Builds dates from parts through DateTime::Make; when the parts are refused, the helper records a
// failure and goes on with a default DateTime so that the tables can still be filled. Most tests
// compare such tables with known calendar results. Some also play operations against each other,
// Parse against Format and AddDays against DaysBetween. The clock tests move a fixed clock by hand
// and hold the system clock against the C library.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    std::optional<DateTime> t = DateTime::Make(y, mo, d, h, mi, s);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s;
    return t.value_or(DateTime());
}

TEST(DateTime, MakeAcceptsOnlyRealMoments) {
    // 1900 and 2000 test the century rule: a year divisible by 100 is a leap year only when 400
    // divides it too. Years run from 1 to 9999 and seconds stop at 59, so a leap second is
    // refused. The INT_MIN row must be turned down before arithmetic on its parts can overflow.
    struct Case {
        int y, mo, d, h, mi, s;
        bool valid;
    } cases[] = {
        {2026, 3, 7, 9, 5, 4, true},      {2024, 2, 29, 0, 0, 0, true},
        {2000, 2, 29, 0, 0, 0, true},     {2023, 2, 29, 0, 0, 0, false},
        {1900, 2, 29, 0, 0, 0, false},    {2026, 4, 31, 0, 0, 0, false},
        {2026, 12, 31, 23, 59, 59, true}, {2026, 0, 1, 0, 0, 0, false},
        {2026, 13, 1, 0, 0, 0, false},    {2026, 1, 0, 0, 0, 0, false},
        {2026, 1, 32, 0, 0, 0, false},    {2026, 1, 1, 24, 0, 0, false},
        {2026, 1, 1, 0, 60, 0, false},    {2026, 1, 1, 0, 0, 60, false},
        {2026, 1, 1, -1, 0, 0, false},    {0, 1, 1, 0, 0, 0, false},
        {1, 1, 1, 0, 0, 0, true},         {9999, 12, 31, 23, 59, 59, true},
        {10000, 1, 1, 0, 0, 0, false},    {INT_MIN, INT_MIN, INT_MIN, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, DateTime::Make(c.y, c.mo, c.d, c.h, c.mi, c.s).has_value())
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
}

TEST(DateTime, FormatsTokensAndCopiesEverythingElse) {
    // Reading from the left, "ddd" is dd followed by a plain d. The d in "day" stands alone, so it
    // is copied too. Numbers are padded with zeros to the width of their token.
    struct Case {
        DateTime t;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {At(2026, 3, 7), "dd/MM/yyyy", "07/03/2026"},
        {At(2026, 12, 31, 23, 59, 58), "dd/MM/yyyy", "31/12/2026"},
        {At(2026, 3, 7, 9, 5, 4), "yyyy-MM-dd HH:mm:ss", "2026-03-07 09:05:04"},
        {At(5, 1, 2), "yyyy", "0005"},
        {At(2026, 3, 7, 13), "HH", "13"},
        {At(2026, 3, 7), "ddd", "07d"},  // a token followed by a lone letter
        {At(2026, 3, 7), "day dd.", "day 07."},
        {At(2026, 3, 7), "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.t.Format(c.pattern)) << c.pattern;
}

TEST(DateTime, ParsesTextWrittenInThePattern) {
    struct Case {
        const char* text;
        const char* pattern;
        DateTime expected;
    } cases[] = {
        {"07/03/2026", "dd/MM/yyyy", At(2026, 3, 7)},
        {"29/02/2024", "dd/MM/yyyy", At(2024, 2, 29)},
        {"2026-03-07 09:05:04", "yyyy-MM-dd HH:mm:ss", At(2026, 3, 7, 9, 5, 4)},
        {"12:30", "HH:mm", At(1, 1, 1, 12, 30)},  // missing parts take their smallest value
        {"07 07/03/2026", "dd dd/MM/yyyy", At(2026, 3, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<DateTime> t = DateTime::Parse(c.text, c.pattern);
        // An assert, as the next lines dereference t; it ends the whole test at the first text
        // that fails to parse.
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(c.expected, *t);
        EXPECT_EQ(c.text, t->Format(c.pattern));
    }
}

TEST(DateTime, RejectsMalformedOrImpossibleText) {
    // " 7", "+7" and "-1" have the right width but are not two digits. Number readers like strtol
    // skip spaces and accept signs, so a parser built on them would have to check the characters
    // first.
    const char* cases[] = {
        "32/13/2026",  "31/04/2026",   "29/02/2025",  "00/01/2026", "07/00/2026", "07/03/0000",
        "1/1/2026",  // dd and MM need two digits
        "07/03/26",  // yyyy needs four
        "07/03/202",   "07/03/20266",  "07/03/2026 ",
        "07/03/2026x",  // trailing junk
        " 7/03/2026",  "+7/03/2026",   "-1/03/2026",  "07-03-2026", "07/03/",     "",
        "ab/cd/efgh",  "07/03/2026\n",
    };
    for (const char* text : cases)
        EXPECT_FALSE(DateTime::Parse(text, "dd/MM/yyyy").has_value()) << text;
    // A token written twice must agree with itself.
    EXPECT_FALSE(DateTime::Parse("07 08/03/2026", "dd dd/MM/yyyy").has_value());
}

TEST(DateTime, AddDaysCrossesMonthAndYearEndsAndLeapDays) {
    // 10957 days is 30 * 365 plus the 7 leap days from 1972 to 1996. The INT64 rows could overflow
    // if the days were added before being limited; the result stops at the first or last supported
    // date and keeps its hour, here 8.
    struct Case {
        DateTime from;
        int64_t days;
        DateTime expected;
    } cases[] = {
        {At(2026, 2, 28), 1, At(2026, 3, 1)},
        {At(2024, 2, 28), 1, At(2024, 2, 29)},
        {At(2024, 2, 29), 1, At(2024, 3, 1)},
        {At(2000, 2, 28), 1, At(2000, 2, 29)},
        {At(1900, 2, 28), 1, At(1900, 3, 1)},
        {At(2025, 12, 31), 1, At(2026, 1, 1)},
        {At(2026, 1, 1), -1, At(2025, 12, 31)},
        {At(2024, 3, 1), -1, At(2024, 2, 29)},
        {At(2026, 4, 30), 1, At(2026, 5, 1)},
        {At(2024, 1, 1), 366, At(2025, 1, 1)},
        {At(2026, 3, 7), 0, At(2026, 3, 7)},
        {At(1970, 1, 1), 10957, At(2000, 1, 1)},
        {At(2026, 3, 7, 23, 59, 59), 1, At(2026, 3, 8, 23, 59, 59)},  // the time of day stays
        // Beyond the supported range the result stops at its ends.
        {At(9999, 12, 30, 8), 5, At(9999, 12, 31, 8)},
        {At(2026, 3, 7, 8), INT64_MAX, At(9999, 12, 31, 8)},
        {At(2026, 3, 7, 8), INT64_MIN, At(1, 1, 1, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.Format("yyyy-MM-dd HH:mm:ss") << " + " << c.days);
        EXPECT_EQ(c.expected, c.from.AddDays(c.days));
    }
}

TEST(DateTime, DaysBetweenCountsCalendarDays) {
    // Only dates count; the time of day is ignored. The full range holds 9999 * 365 + 2424 leap
    // days = 3652059 days, so its first and last day are 3652058 apart.
    struct Case {
        DateTime from, to;
        int days;
    } cases[] = {
        {At(2026, 3, 7, 0, 0, 0), At(2026, 3, 7, 23, 59, 59), 0},
        {At(2026, 3, 7, 23, 59, 59), At(2026, 3, 8, 0, 0, 0), 1},  // one second, but the next day
        {At(2024, 1, 1), At(2025, 1, 1), 366},
        {At(2025, 1, 1), At(2026, 1, 1), 365},
        {At(2024, 2, 1), At(2024, 3, 1), 29},
        {At(2026, 3, 8), At(2026, 3, 7), -1},
        {At(1970, 1, 1), At(2000, 1, 1), 10957},
        {At(1, 1, 1), At(9999, 12, 31), 3652058},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.Format("yyyy-MM-dd") + " -> " + c.to.Format("yyyy-MM-dd"));
        EXPECT_EQ(c.days, DateTime::DaysBetween(c.from, c.to));
        EXPECT_EQ(-c.days, DateTime::DaysBetween(c.to, c.from));
    }
}

TEST(DateTime, WalkingDayByDayMatchesTheCalendar) {
    // Five years day by day, 2023 to 2027 (one leap year): each step is either the next day of the month
    // or the first of the next month, after the month's last day; counting and formatting agree.
    const DateTime start = At(2023, 1, 1, 12);
    DateTime d = start;
    // 5 * 365 + 1 = 1826 steps, the extra one for 29 February 2024, so the walk ends on 1 January
    // 2028.
    for (int i = 1; i <= 5 * 365 + 1; ++i) {
        DateTime next = d.AddDays(1);
        if (d.Day() < DateTime::DaysInMonth(d.Year(), d.Month())) {
            ASSERT_EQ(At(d.Year(), d.Month(), d.Day() + 1, 12), next) << d.Format("yyyy-MM-dd");
        } else if (d.Month() < 12) {
            ASSERT_EQ(At(d.Year(), d.Month() + 1, 1, 12), next) << d.Format("yyyy-MM-dd");
        } else {
            ASSERT_EQ(At(d.Year() + 1, 1, 1, 12), next) << d.Format("yyyy-MM-dd");
        }
        ASSERT_EQ(i, DateTime::DaysBetween(start, next));
        ASSERT_EQ(next, start.AddDays(i));
        // The pattern has no time tokens, so Parse gives midnight; Date() drops the noon from next
        // to match.
        ASSERT_EQ(next.Date(), DateTime::Parse(next.Format("dd/MM/yyyy"), "dd/MM/yyyy"));
        d = next;
    }
    EXPECT_EQ(At(2028, 1, 1, 12), d);
}

TEST(DateTime, SecondArithmetic) {
    // Unlike AddDays, a sum beyond the range takes the time of day to the limit as well: the last
    // second of 9999 or the first midnight of year 1.
    struct Case {
        DateTime from;
        int64_t seconds;
        DateTime expected;
    } cases[] = {
        {At(2025, 12, 31, 23, 59, 30), 45, At(2026, 1, 1, 0, 0, 15)},
        {At(2026, 1, 1, 0, 0, 15), -45, At(2025, 12, 31, 23, 59, 30)},
        {At(2026, 3, 7, 10), -30, At(2026, 3, 7, 9, 59, 30)},
        {At(2024, 2, 28, 12), 86400, At(2024, 2, 29, 12)},
        {At(2026, 3, 7), INT64_MAX, At(9999, 12, 31, 23, 59, 59)},
        {At(2026, 3, 7), INT64_MIN, At(1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.Format("yyyy-MM-dd HH:mm:ss") << " + " << c.seconds << " s");
        EXPECT_EQ(c.expected, c.from.AddSeconds(c.seconds));
    }
    EXPECT_EQ(75, DateTime::SecondsBetween(At(2026, 3, 7, 23, 59), At(2026, 3, 8, 0, 0, 15)));
    EXPECT_EQ(-86400 * 366, DateTime::SecondsBetween(At(2025, 1, 1), At(2024, 1, 1)));
    EXPECT_LT(At(2026, 3, 7, 23, 59, 59), At(2026, 3, 8));
    EXPECT_LT(At(2025, 12, 31), At(2026, 1, 1));
}

TEST(LocalClock, FixedClockMovesAcrossMidnight) {
    FixedLocalClock clock(At(2026, 3, 7, 23, 59, 50));
    const std::string today = clock.Now().Format("dd/MM/yyyy");
    EXPECT_EQ("07/03/2026", today);
    // Nine seconds reach 23:59:59 and the tenth starts the next day at 00:00:00. Going back two
    // days keeps that midnight, so the result equals At(2026, 3, 6) exactly.
    clock.AdvanceSeconds(9);
    EXPECT_EQ(today, clock.Now().Format("dd/MM/yyyy"));
    clock.AdvanceSeconds(1);
    EXPECT_EQ("08/03/2026", clock.Now().Format("dd/MM/yyyy"));
    clock.AdvanceDays(-2);
    EXPECT_EQ(At(2026, 3, 6), clock.Now());
    clock.Set(At(2024, 2, 29, 8));
    EXPECT_EQ(At(2024, 2, 29, 8), clock.Now());
}

TEST(LocalClock, SystemClockReadsTheLocalTime) {
    SystemLocalClock clock;
    // Read before Now() so that the gap is not negative while the system clock runs forward. A
    // second boundary or a delay between the two reads can add to it, which the upper limit of 2
    // allows for.
    std::time_t before = std::time(nullptr);
    DateTime now = clock.Now();
    std::tm tm{};
    ASSERT_NE(nullptr, localtime_r(&before, &tm));
    // tm counts years from 1900 and months from 0. Its seconds may reach 60 for a leap second,
    // which Make refuses, so they are held at 59.
    DateTime expected = At(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                           tm.tm_sec > 59 ? 59 : tm.tm_sec);
    int64_t gap = DateTime::SecondsBetween(expected, now);
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 2);
}

}  // namespace
}  // namespace sb

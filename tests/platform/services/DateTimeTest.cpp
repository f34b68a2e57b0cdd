/*
 * Checks the conversions between a count of whole seconds since 0001-01-01, civil fields and text,
 * and then the arithmetic on that count. Tables of cases cover the edges, and round trips check
 * that each direction undoes the other. Bad input takes different paths: TryParse and TryFromCivil
 * return nullopt, Parse returns MinValue, and FromCivil returns MinValue and logs an error.
 * Results outside the years 1 to 9999 stop at MinValue or MaxValue.
 */
#include "platform/services/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/services/Log.h"

namespace engine {
namespace {

TEST(DateTime, TextForm) {
    struct Case {
        DateTime value;
        const char* text;
    };
    // The written form is month first, zero-padded and on a 24-hour clock. Both ends of the range
    // are included, because the year must keep four digits even for year 1.
    const Case cases[] = {
        {DateTime::FromCivil(2026, 3, 7, 9, 5, 0), "03/07/2026 09:05:00"},
        {DateTime::FromCivil(2024, 2, 29, 23, 59, 59), "02/29/2024 23:59:59"},
        {DateTime::FromCivil(1999, 12, 31), "12/31/1999 00:00:00"},
        {DateTime::MinValue(), "01/01/0001 00:00:00"},
        {DateTime::MaxValue(), "12/31/9999 23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.value.ToString());
        EXPECT_EQ(c.value, DateTime::Parse(c.text)) << c.text;
    }
}

TEST(DateTime, CivilFieldsSurviveEveryDayOfTheCalendar) {
    // Walks the whole range a little over a week at a time, through every kind of month end.
    for (std::int64_t day = 0; day <= DateTime::MaxValue().totalSeconds() / 86400; day += 7) {
        // The time of day shifts along with the date, so hours, minutes and seconds are exercised
        // too: day 7 gets 7 * 3607 = 25249 s, which is 07:00:49.
        const std::int64_t seconds = day * 86400 + (day * 3607) % 86400;
        DateTime t = DateTime::FromTotalSeconds(seconds);
        // TryFromCivil keeps a refused date apart from a real MinValue, which FromCivil would
        // return for both.
        auto again = DateTime::TryFromCivil(t.year(), t.month(), t.day(), t.hour(), t.minute(), t.second());
        // ASSERT ends the walk at the first bad day; EXPECT could print a failure for each of
        // about half a million steps.
        ASSERT_TRUE(again) << seconds;
        ASSERT_EQ(t, *again) << t.ToString();
        ASSERT_EQ(t, DateTime::Parse(t.ToString())) << t.ToString();
        // Day 0 has no day before it. For the others, the day number either follows on from the
        // previous day's or starts again at 1, which catches months of the wrong length.
        if (day > 0) {
            DateTime dayBefore = DateTime::FromTotalSeconds(seconds - 86400);
            ASSERT_TRUE(dayBefore.day() + 1 == t.day() || t.day() == 1) << t.ToString();
        }
    }
}

TEST(DateTime, KnownAnchors) {
    // Same epoch as .NET ticks: the Unix epoch is 62135596800 s after 0001-01-01.
    EXPECT_EQ(62135596800, DateTime::FromCivil(1970, 1, 1).totalSeconds());
    EXPECT_EQ(0, DateTime::FromCivil(1, 1, 1).totalSeconds());
    // Weekdays are numbers, with Monday as 1 and Saturday as 6. These anchors fix the absolute
    // position of the calendar, which a round trip alone cannot: an error made equally in both
    // directions would cancel out there.
    EXPECT_EQ(1, DateTime::MinValue().dayOfWeek()) << "0001-01-01 was a Monday";
    EXPECT_EQ(6, DateTime::FromCivil(2000, 1, 1).dayOfWeek()) << "a Saturday";
    EXPECT_EQ(6, DateTime::FromCivil(2026, 3, 7).dayOfWeek());
    DateTime t = DateTime::FromCivil(2026, 3, 7, 9, 5, 42);
    EXPECT_EQ(2026, t.year());
    EXPECT_EQ(3, t.month());
    EXPECT_EQ(7, t.day());
    EXPECT_EQ(9, t.hour());
    EXPECT_EQ(5, t.minute());
    EXPECT_EQ(42, t.second());
}

TEST(DateTime, ParseAcceptsShortFieldsAndIso) {
    const DateTime expected = DateTime::FromCivil(2026, 3, 7, 9, 5, 0);
    // Fields may drop their leading zero, and blanks may surround the text or repeat between date
    // and time. The year-first form takes either a blank or a T before the time.
    for (const char* text :
         {"03/07/2026 09:05:00", "3/7/2026 9:5:0", "3/07/2026 09:5:00", "  03/07/2026 09:05:00 ",
          "03/07/2026  09:05:00", "2026-03-07 09:05:00", "2026-03-07T09:05:00", "2026-3-7 9:05:00"}) {
        auto parsed = DateTime::TryParse(text);
        ASSERT_TRUE(parsed) << '"' << text << '"';
        EXPECT_EQ(expected, *parsed) << '"' << text << '"';
    }
}

TEST(DateTime, InvalidTextParsesAsMinValue) {
    // Refused are dates the calendar does not have, fields out of range or with too many digits, a
    // missing time or seconds, wrong separators and trailing text. Nothing rolls over: 02/30 does
    // not turn into a day in March. The T separator goes with the year-first form alone, and a
    // newline does not count as a blank.
    for (const char* text : {
             "",
             "garbage",
             "02/30/2026 10:00:00",
             "02/29/2025 10:00:00",
             "04/31/2026 10:00:00",
             "13/01/2026 00:00:00",
             "00/10/2026 00:00:00",
             "01/00/2026 00:00:00",
             "01/32/2026 00:00:00",
             "01/01/2026 24:00:00",
             "01/01/2026 23:60:00",
             "01/01/2026 23:59:60",
             "01/01/2026 10:00:00x",
             "01/01/2026 10:00:00 PM",
             "01/01/0000 00:00:00",
             "01/01/26 00:00:00",
             "01/01/20260 00:00:00",
             "001/01/2026 00:00:00",
             "01/01/2026 100:00:00",
             "01/01/2026",
             "01/01/2026 10:00",
             "01-01-2026 10:00:00",
             "-1/01/2026 00:00:00",
             "+1/01/2026 00:00:00",
             "01/01/2026\n10:00:00",
             "01/01/2026T10:00:00",
             "2026-02-30 00:00:00",
             "2026/03/07 09:05:00",
             "01/01/2026 10:00:00.5",
         }) {
        EXPECT_EQ(std::nullopt, DateTime::TryParse(text)) << '"' << text << '"';
        // A caller of Parse cannot tell bad text from a genuine 01/01/0001 00:00:00; TryParse can.
        EXPECT_EQ(DateTime::MinValue(), DateTime::Parse(text)) << '"' << text << '"';
    }
}

TEST(DateTime, LeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    // Years divisible by 4 are leap years, except centuries not divisible by 400: 1900 and 2100
    // are common years, 2000 and 2400 are not.
    for (Case c : {Case{2000, true}, Case{1900, false}, Case{2024, true}, Case{2023, false},
                   Case{2100, false}, Case{2400, true}, Case{4, true}, Case{1, false}, Case{400, true}}) {
        EXPECT_EQ(c.leap, DateTime::IsLeapYear(c.year)) << c.year;
        EXPECT_EQ(c.leap, DateTime::TryFromCivil(c.year, 2, 29).has_value()) << c.year;
        // The same rule seen through the arithmetic: a day after February 28 is the 29th in a leap
        // year and March 1 otherwise.
        DateTime nextDay = DateTime::FromCivil(c.year, 2, 28).AddHours(24);
        EXPECT_EQ(c.leap ? 2 : 3, nextDay.month()) << c.year;
        EXPECT_EQ(c.leap ? 29 : 1, nextDay.day()) << c.year;
        EXPECT_EQ(
            c.leap ? 366 : 365,
            DateTime::FromCivil(c.year + 1, 1, 1).SecondsSince(DateTime::FromCivil(c.year, 1, 1)) / 86400);
    }
}

TEST(DateTime, HoursBetweenTwoTimes) {
    struct Case {
        DateTime later, earlier;
        double hours;
    };
    // From 21:30 to 09:00 the next day is 11.5 hours. The second row gives 48 hours because
    // February 29, 2024 lies in between. The last row spans about 64 billion seconds, far more
    // than 32 bits hold.
    const Case cases[] = {
        {DateTime::FromCivil(2026, 3, 7, 9, 0, 0), DateTime::FromCivil(2026, 3, 6, 21, 30, 0), 11.5},
        {DateTime::FromCivil(2024, 3, 1, 12, 0, 0), DateTime::FromCivil(2024, 2, 28, 12, 0, 0), 48.0},
        {DateTime::FromCivil(2026, 1, 1, 0, 0, 0), DateTime::FromCivil(2025, 12, 31, 23, 0, 0), 1.0},
        {DateTime::FromCivil(2026, 1, 1, 0, 0, 1), DateTime::FromCivil(2026, 1, 1, 0, 0, 0), 1.0 / 3600},
        {DateTime::FromCivil(2026, 1, 1), DateTime::FromCivil(2026, 1, 2), -24.0},
        {DateTime::FromCivil(2026, 5, 5), DateTime::MinValue(), 63913536000.0 / 3600},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.hours, c.later.TotalHoursSince(c.earlier)) << c.later.ToString();
        // Hours times 3600 may fall just beside a whole number, as 1.0 / 3600 can, so the product
        // is rounded before it is compared with the exact count.
        EXPECT_EQ(std::llround(c.hours * 3600), c.later.SecondsSince(c.earlier));
        EXPECT_EQ(c.later, c.earlier.AddSeconds(c.later.SecondsSince(c.earlier)));
        EXPECT_EQ(c.hours > 0, c.later > c.earlier);
    }
}

TEST(DateTime, ArithmeticRoundsAndSaturates) {
    const DateTime t = DateTime::FromCivil(2026, 3, 1, 0, 0, 0);
    EXPECT_EQ("02/28/2026 23:00:00", t.AddHours(-1).ToString());
    EXPECT_EQ("03/01/2026 01:30:00", t.AddHours(1.5).ToString());
    // 1.6 seconds become 2; cutting the fraction off would give 1.
    EXPECT_EQ("03/01/2026 00:00:02", t.AddHours(1.6 / 3600).ToString()) << "nearest second";
    EXPECT_EQ("03/08/2026 12:00:00", t.AddDays(7.5).ToString());
    EXPECT_EQ(DateTime::MinValue(), DateTime::MinValue().AddSeconds(-1));
    EXPECT_EQ(DateTime::MinValue(), t.AddHours(-1e30));
    // This amount plus t's own count does not fit a signed 64-bit integer, so the limit has to be
    // applied without ever forming that sum.
    EXPECT_EQ(DateTime::MaxValue(), t.AddSeconds(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(DateTime::MinValue(), t.AddSeconds(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(DateTime::MaxValue(), DateTime::MaxValue().AddHours(1));

    // The capture starts after the saturating calls, so the count below covers just the two
    // amounts that are not finite. Infinity leaves the time as it was, unlike a huge finite
    // amount, which runs to the end of the range.
    LogCapture log;
    EXPECT_EQ(t, t.AddHours(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(t, t.AddDays(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(2, log.CountErrors());
}

TEST(DateTime, InvalidCivilFieldsAreReported) {
    LogCapture log;
    // A day its month lacks, an hour past 23 and a year past 9999: one error for each.
    EXPECT_EQ(DateTime::MinValue(), DateTime::FromCivil(2026, 2, 30));
    EXPECT_EQ(DateTime::MinValue(), DateTime::FromCivil(2026, 1, 1, 24, 0, 0));
    EXPECT_EQ(DateTime::MinValue(), DateTime::FromCivil(10000, 1, 1));
    EXPECT_EQ(3, log.CountErrors());
    // The message prints the fields as they were passed, without padding.
    EXPECT_TRUE(log.Contains("2026-2-30 0:0:0 is not a valid date and time"));
}

}  // namespace
}  // namespace engine

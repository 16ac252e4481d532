/*
 * Tests the calendar functions with tables of known values and with exhaustive round trips. The
 * tables pin the day-number scale to fixed dates and cover the leap-year rules and out-of-range
 * input. The round trips then show that the conversions undo each other over long ranges, which
 * relies on DaysInMonth for the length of each month. Further cases check that extreme day numbers
 * still give bounded results.
 */
#include "datetime/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kri {
namespace {

// Plain unsigned fields, narrowed at each call: std::uint8_t values would print as characters in
// failure messages.
struct Date {
    unsigned month, day, year;
};

TEST(DayNumberFromDate, KnownDates) {
    struct Case {
        Date date;
        std::uint32_t expected;
    };
    // The pairs around the end of February show the century rule: 28 February and 1 March 1900 are
    // consecutive numbers, while in 2000 the 29th comes just before 1 March.
    const Case cases[] = {
        {{1, 1, 2000}, 2451544},  {{12, 31, 1999}, 2451543}, {{3, 1, 2000}, 2451604},
        {{2, 29, 2000}, 2451603}, {{2, 28, 1900}, 2415078},  {{3, 1, 1900}, 2415079},
        {{1, 1, 1970}, 2440587},  {{12, 31, 2000}, 2451909}, {{10, 15, 1582}, 2299160},
    };
    for (const Case& c : cases) {
        const Date& d = c.date;
        EXPECT_EQ(
            DayNumberFromDate(std::uint8_t(d.month), std::uint8_t(d.day), std::uint16_t(d.year)),
            c.expected)
            << d.month << "/" << d.day << "/" << d.year;
    }
}

TEST(DayNumberFromDate, ValuesOutsideTheCalendarCountOn) {
    struct Case {
        const char* name;
        Date given, same;
    };
    // The day is simply added in, so 40 January is 9 days past the 31st. Months 0 and 13 work
    // because January and February are themselves counted as months 13 and 14 of the year before:
    // month 13 of 2000 and January 2001 reach the same sums.
    const Case cases[] = {
        {"day 40 of January", {1, 40, 2001}, {2, 9, 2001}},
        {"day 0", {3, 0, 2000}, {2, 29, 2000}},
        {"30 February in a leap year", {2, 30, 2000}, {3, 1, 2000}},
        {"30 February in another year", {2, 30, 2001}, {3, 2, 2001}},
        {"month 13", {13, 1, 2000}, {1, 1, 2001}},
        {"month 0", {0, 1, 2000}, {12, 1, 1999}},
    };
    for (const Case& c : cases) {
        const auto number = [](const Date& d) {
            return DayNumberFromDate(std::uint8_t(d.month), std::uint8_t(d.day),
                                     std::uint16_t(d.year));
        };
        EXPECT_EQ(number(c.given), number(c.same)) << c.name;
    }
}

TEST(DateFromDayNumber, InvertsEveryDayFrom1600To2400) {
    // Advances by one for each calendar day, so the test also catches a gap or a repeated number,
    // which a round trip alone could miss.
    std::uint32_t expected = DayNumberFromDate(1, 1, 1600);
    for (unsigned year = 1600; year <= 2400; ++year) {
        for (unsigned month = 1; month <= 12; ++month) {
            for (unsigned day = 1; day <= DaysInMonth(std::uint8_t(month), std::uint16_t(year));
                 ++day) {
                const std::uint32_t n =
                    DayNumberFromDate(std::uint8_t(month), std::uint8_t(day), std::uint16_t(year));
                ASSERT_EQ(n, expected)
                    << month << "/" << day << "/" << year << " is not the next day";
                std::uint8_t m, d;
                std::uint16_t y;
                DateFromDayNumber(n, m, d, y);
                // ASSERT ends the test at the first mismatch instead of reporting every later day
                // as well.
                ASSERT_TRUE(m == month && d == day && y == year) << n;
                ++expected;
            }
        }
    }
}

TEST(DateFromDayNumber, FirstAndLastDayOfEveryYear) {
    // The counter is wider than the year it tests: a std::uint16_t would wrap from 65535 to 0 and
    // the loop would not end.
    for (unsigned year = 1; year <= 65535; ++year) {
        for (const Date& date : {Date{1, 1, year}, Date{12, 31, year}}) {
            std::uint8_t m, d;
            std::uint16_t y;
            DateFromDayNumber(DayNumberFromDate(std::uint8_t(date.month), std::uint8_t(date.day),
                                                std::uint16_t(year)),
                              m, d, y);
            ASSERT_TRUE(m == date.month && d == date.day && y == year)
                << date.month << "/" << date.day << "/" << year;
        }
    }
}

TEST(DateFromDayNumber, DefinedNearThe32BitLimits) {
    // 0xFFFFFFFF - 68570 is the last day number to which DateFromDayNumber can add its offset of
    // 68570 without wrapping.
    for (const std::uint32_t n :
         {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu - 68570u, 0xFFFFFFFFu}) {
        std::uint8_t m, d;
        std::uint16_t y;
        DateFromDayNumber(n, m, d, y);
        const std::uint8_t weekday = DayOfWeek(n);
        EXPECT_TRUE(weekday >= 1 && weekday <= 7) << n;
        // The date may be meaningless here, but the day is at most 255 and the months before it
        // add at most a leap year's 366 days, since months past 12 count as 0.
        EXPECT_LE(DayOfYear(m, d, y), 255u + 366u) << n;
    }
}

TEST(DayOfWeek, Table) {
    struct Case {
        std::uint32_t dayNumber;
        std::uint8_t expected;
    };
    // For 2451544, (2451544 + 2) % 7 is 6, and adding 1 gives 7, Saturday.
    const Case cases[] = {
        {2451544, 7},  // Saturday 1 January 2000
        {2451909, 1},  // Sunday 31 December 2000
        {2451910, 2},  // Monday 1 January 2001
        {2452095, 5},  // Thursday 5 July 2001
        {2440587, 5},  // Thursday 1 January 1970
    };
    for (const Case& c : cases) EXPECT_EQ(DayOfWeek(c.dayNumber), c.expected) << c.dayNumber;
}

TEST(DayOfYear, Table) {
    struct Case {
        Date date;
        std::uint16_t expected;
        std::uint8_t week;
    };
    // 1 March 2000 is 31 + 29 + 1 = 61, in week 60 / 7 + 1 = 9. Month 0 adds no months before the
    // day, and month 13 adds all twelve: 365 + 1 = 366.
    const Case cases[] = {
        {{12, 31, 2000}, 366, 53}, {{3, 1, 2000}, 61, 9},     {{1, 7, 2001}, 7, 1},
        {{1, 8, 2001}, 8, 2},      {{12, 31, 2001}, 365, 53}, {{3, 1, 1900}, 60, 9},
        {{1, 1, 2001}, 1, 1},      {{0, 5, 2001}, 5, 1},      {{13, 1, 2001}, 366, 53},
    };
    for (const Case& c : cases) {
        // No row expects week 0, so a week left unwritten fails the check.
        std::uint8_t week = 0;
        const Date& d = c.date;
        EXPECT_EQ(
            DayOfYear(std::uint8_t(d.month), std::uint8_t(d.day), std::uint16_t(d.year), &week),
            c.expected)
            << d.month << "/" << d.day << "/" << d.year;
        EXPECT_EQ(week, c.week) << d.month << "/" << d.day << "/" << d.year;
    }
    // Leaves out the week pointer, which then defaults to null and must not be written through.
    EXPECT_EQ(DayOfYear(7, 5, 2001), 186u);
}

TEST(DaysInMonth, Table) {
    struct Case {
        unsigned month, year, expected;
    };
    // Months 0, 13 and 255 must be turned away before they index the twelve-entry table.
    const Case cases[] = {
        {2, 1900, 28}, {2, 2000, 29}, {2, 2004, 29}, {2, 2001, 28}, {1, 2001, 31}, {4, 2001, 30},
        {12, 2001, 31}, {13, 2000, 0}, {0, 2000, 0}, {255, 2000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(std::uint8_t(c.month), std::uint16_t(c.year)), c.expected)
            << c.month << "/" << c.year;
}

TEST(IsLeapYear, Table) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_TRUE(IsLeapYear(1600));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2001));
    EXPECT_FALSE(IsLeapYear(2100));
}

TEST(TimeFromSeconds, InvertsSecondsFromTimeForEverySecondOfTheDay) {
    for (std::int32_t n = 0; n < kSecondsPerDay; ++n) {
        std::uint8_t h, m, s;
        TimeFromSeconds(n, h, m, s);
        // The range check matters as well as the sum: 0 hours and 60 minutes would also add up to
        // 3,600 seconds.
        ASSERT_TRUE(h < 24 && m < 60 && s < 60) << n;
        ASSERT_EQ(SecondsFromTime(h, m, s), n);
    }
    // Hours are not limited to a day: 25 * 3600 = 90000.
    EXPECT_EQ(SecondsFromTime(25, 0, 0), 90000);
    EXPECT_EQ(SecondsFromTime(23, 59, 59), 86399);
}

}  // namespace
}  // namespace kri

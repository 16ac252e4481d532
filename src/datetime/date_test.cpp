#include "datetime/date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "datetime/calendar.h"
#include "datetime/frozen_server_clock.h"

namespace kri {
namespace {

KRIDate DateAt(int year, int month, int day, int hour, int minute, int second) {
    FrozenServerClock clock(LocalAt(year, month, day, hour, minute, second), 0);
    return KRIDate();
}

std::string Fields(const KRIDate& d) {
    const KRIString stamp = d.Timestamp();
    return std::string(stamp.CStr(), stamp.Length());
}

TEST(KRIDate, NowIsTheClocksLocalTime) {
    const KRIDate d = DateAt(2001, 3, 5, 7, 8, 9);
    EXPECT_EQ(d.Year(), 2001u);
    EXPECT_EQ(d.Month(), 3u);
    EXPECT_EQ(d.Day(), 5u);
    EXPECT_EQ(d.Hour(), 7u);
    EXPECT_EQ(d.Minute(), 8u);
    EXPECT_EQ(d.Second(), 9u);
    EXPECT_EQ(d.DayNumber(), DayNumberFromDate(3, 5, 2001));
    EXPECT_EQ(Fields(d), "20010305070809");
}

TEST(KRIDate, TimestampPadsEveryFieldButTheYear) {
    EXPECT_EQ(Fields(DateAt(2001, 12, 31, 23, 59, 59)), "20011231235959");
    EXPECT_EQ(Fields(DateAt(999, 1, 1, 0, 0, 0)), "9990101000000");
    EXPECT_EQ(Fields(DateAt(2001, 1, 2, 3, 4, 5)).size(), 14u);
}

TEST(KRIDate, ClockFieldsPastTheirRangeCarry) {
    EXPECT_EQ(Fields(DateAt(2016, 12, 31, 23, 59, 60)), "20170101000000") << "leap second";
    EXPECT_EQ(Fields(DateAt(2001, 7, 5, 25, 0, 0)), "20010706010000") << "hour 25";
    EXPECT_EQ(Fields(DateAt(2001, 7, 40, 0, 0, 0)), "20010809000000") << "day 40";
    EXPECT_EQ(Fields(DateAt(2001, 13, 1, 0, 0, 0)), "20020101000000") << "month 13";
}

TEST(KRIDate, Moves) {
    struct Case {
        const char* name;
        const char* start;  // year, month, day, hour, minute, second as a timestamp
        KRIDate& (KRIDate::*move)(std::uint32_t);
        std::uint32_t count;
        const char* expected;
    };
    const Case cases[] = {
        {"seconds across midnight", "20010705235950", &KRIDate::AddSeconds, 15, "20010706000005"},
        {"seconds back across midnight", "20010705000005", &KRIDate::SubtractSeconds, 10,
         "20010704235955"},
        {"two days and ten seconds", "20010705120000", &KRIDate::AddSeconds, 2 * 86400 + 10,
         "20010707120010"},
        {"two days and ten seconds past midnight", "20010705235955", &KRIDate::AddSeconds,
         2 * 86400 + 10, "20010708000005"},
        {"back two days and ten seconds past midnight", "20010705000005", &KRIDate::SubtractSeconds,
         2 * 86400 + 10, "20010702235955"},
        {"into a leap day", "20000228235959", &KRIDate::AddSeconds, 1, "20000229000000"},
        {"past a year end", "20001231235959", &KRIDate::AddSeconds, 1, "20010101000000"},
        {"back past a year start", "20010101000000", &KRIDate::SubtractSeconds, 1,
         "20001231235959"},
        {"zero seconds", "20010705120000", &KRIDate::AddSeconds, 0, "20010705120000"},
        {"the most seconds", "20010705000000", &KRIDate::AddSeconds, UINT32_MAX, "21370811062815"},
    };
    for (const Case& c : cases) {
        const std::string s = c.start;
        KRIDate d = DateAt(std::stoi(s.substr(0, 4)), std::stoi(s.substr(4, 2)),
                           std::stoi(s.substr(6, 2)), std::stoi(s.substr(8, 2)),
                           std::stoi(s.substr(10, 2)), std::stoi(s.substr(12, 2)));
        EXPECT_EQ(Fields((d.*c.move)(c.count)), c.expected) << c.name;
    }
}

TEST(KRIDate, MinutesAndHoursAcrossMonthAndYearEnds) {
    KRIDate d = DateAt(2001, 1, 31, 23, 30, 0);
    EXPECT_EQ(Fields(d.AddMinutes(45)), "20010201001500");
    EXPECT_EQ(Fields(d.SubtractMinutes(45)), "20010131233000");
    d = DateAt(2000, 12, 31, 22, 0, 0);
    EXPECT_EQ(Fields(d.AddHours(5)), "20010101030000");
    d = DateAt(2000, 3, 1, 1, 0, 0);
    EXPECT_EQ(Fields(d.SubtractHours(2)), "20000229230000");
    EXPECT_EQ(Fields(d.AddHours(0)), "20000229230000");
}

TEST(KRIDate, LargestCountsMoveWithoutWrapping) {
    KRIDate d = DateAt(2001, 7, 5, 0, 0, 0);
    const std::uint32_t start = d.DayNumber();
    d.AddHours(INT32_MAX);  // 89478485 days and 7 hours
    EXPECT_EQ(d.DayNumber(), start + 89478485u);
    EXPECT_EQ(d.Hour(), 7u);
    d.SubtractHours(INT32_MAX);
    EXPECT_EQ(d.DayNumber(), start);
    d.SubtractMinutes(INT32_MAX);  // 1491308 days, 2 hours and 7 minutes back
    EXPECT_EQ(d.DayNumber(), start - 1491309u);
    EXPECT_EQ(d.Hour(), 21u);
    EXPECT_EQ(d.Minute(), 53u);
}

TEST(KRIDate, CopiesAreIndependent) {
    const KRIDate original = DateAt(2001, 7, 5, 14, 3, 9);
    KRIDate copy(original);
    copy.AddHours(12);
    EXPECT_EQ(Fields(original), "20010705140309");
    EXPECT_EQ(Fields(copy), "20010706020309");
}

}  // namespace
}  // namespace kri

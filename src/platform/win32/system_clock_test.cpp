#include "platform/clock.h"

#include <windows.h>

#include <cstdlib>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/win32/zone_information.h"

namespace kri::platform {
namespace {

TEST(ZoneInformationTest, StandardBiasIsTheBiasWithItsStandardPart) {
    struct Row {
        const char* name;
        DWORD result;
        LONG bias;
        LONG standardBias;
        int expected;
    };
    const Row rows[] = {
        {"UTC", TIME_ZONE_ID_UNKNOWN, 0, 0, 0},
        {"US Eastern in winter", TIME_ZONE_ID_STANDARD, 300, 0, 300},
        {"US Eastern in summer: still standard", TIME_ZONE_ID_DAYLIGHT, 300, 0, 300},
        {"India", TIME_ZONE_ID_UNKNOWN, -330, 0, -330},
        {"Nepal", TIME_ZONE_ID_UNKNOWN, -345, 0, -345},
        {"a standard part of its own", TIME_ZONE_ID_STANDARD, 120, -60, 60},
        {"failed call", TIME_ZONE_ID_INVALID, 300, 0, 0},
    };
    for (const Row& row : rows) {
        TIME_ZONE_INFORMATION zone{};
        zone.Bias = row.bias;
        zone.StandardBias = row.standardBias;
        zone.DaylightBias = -60;
        EXPECT_EQ(StandardBiasOf(row.result, zone), row.expected) << row.name;
    }
}

TEST(ZoneInformationTest, LocalTimeTakesEveryField) {
    const SYSTEMTIME time{2001, 7, 4, 5, 14, 3, 9, 250};
    LocalTime expected;
    expected.year = 2001;
    expected.month = 7;
    expected.day = 5;
    expected.hour = 14;
    expected.minute = 3;
    expected.second = 9;
    expected.millisecond = 250;
    expected.dayOfWeek = 4;
    EXPECT_EQ(LocalTimeOf(time), expected);
}

auto Ordered(const LocalTime& t) {
    return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

// The system's own conversion of the present UTC moment to the system zone's time.
LocalTime SystemLocalNow() {
    SYSTEMTIME utc;
    SYSTEMTIME local;
    GetSystemTime(&utc);
    EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
    return LocalTimeOf(local);
}

TEST(SystemClockTest, NowIsTheLocalTimeOfTheSystemZone) {
    const LocalTime before = SystemLocalNow();
    const LocalTime now = SystemClock().Now();
    const LocalTime after = SystemLocalNow();
    EXPECT_LE(Ordered(before), Ordered(now));
    EXPECT_LE(Ordered(now), Ordered(after));
    EXPECT_TRUE(now.dayOfWeek == before.dayOfWeek || now.dayOfWeek == after.dayOfWeek);
}

// Windows takes the zone from the system, never from the process, so CTest runs this
// once for each zone of a table, each in a process of its own with TZ set (which Wine
// turns into the system zone) and the bias expected in QUILLET_EXPECTED_BIAS.
TEST(SystemZoneTest, StandardBiasIsTheZonesOwn) {
    const char* expected = std::getenv("QUILLET_EXPECTED_BIAS");
    if (expected == nullptr) GTEST_SKIP() << "run only with a zone and its bias given";
    EXPECT_EQ(SystemClock().StandardBiasMinutes(), std::atoi(expected)) << std::getenv("TZ");
}

}  // namespace
}  // namespace kri::platform

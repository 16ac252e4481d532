#include "platform/clock.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/win32/zone_information.h"
#include "platform/zone_seasons.h"

namespace kri::platform {
namespace {

// A zone's rules as GetTimeZoneInformation gives them: the bias, and the standard and
// daylight parts with the changes between them (month, the nth weekday, the hour).
TIME_ZONE_INFORMATION Zone(LONG bias, WORD daylightMonth, WORD daylightWeek, WORD daylightHour,
                           WORD standardMonth, WORD standardWeek, WORD standardHour) {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = bias;
    zone.DaylightBias = daylightMonth == 0 ? 0 : -60;
    zone.DaylightDate = SYSTEMTIME{0, daylightMonth, 0, daylightWeek, daylightHour, 0, 0, 0};
    zone.StandardDate = SYSTEMTIME{0, standardMonth, 0, standardWeek, standardHour, 0, 0, 0};
    return zone;
}

// UTC moments inside and outside a zone's summer time, each turned into the zone's local
// time with the bias then in effect.
TEST(ZoneInformationTest, LocalTimeCarriesTheBiasInEffect) {
    const TIME_ZONE_INFORMATION eastern = Zone(300, 3, 2, 2, 11, 1, 2);
    const TIME_ZONE_INFORMATION australian = Zone(-600, 10, 1, 2, 4, 1, 3);
    const TIME_ZONE_INFORMATION india = Zone(-330, 0, 0, 0, 0, 0, 0);
    struct Row {
        const char* name;
        const TIME_ZONE_INFORMATION* zone;
        SYSTEMTIME utc;
        WORD hour, minute;
        int bias;
    };
    const Row rows[] = {
        {"US Eastern in winter", &eastern, {2021, 1, 0, 5, 19, 3, 9, 0}, 14, 3, 300},
        {"US Eastern in summer", &eastern, {2021, 7, 0, 5, 18, 3, 9, 0}, 14, 3, 240},
        {"Australian Eastern in January", &australian, {2021, 1, 0, 15, 0, 0, 0, 0}, 11, 0, -660},
        {"Australian Eastern in July", &australian, {2021, 7, 0, 15, 0, 0, 0, 0}, 10, 0, -600},
        {"India", &india, {2021, 7, 0, 15, 0, 0, 0, 0}, 5, 30, -330},
    };
    for (const Row& row : rows) {
        const LocalTime local = LocalTimeIn(row.zone, row.utc);
        EXPECT_EQ(local.hour, row.hour) << row.name;
        EXPECT_EQ(local.minute, row.minute) << row.name;
        EXPECT_EQ(local.biasMinutes, row.bias) << row.name;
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
// turns into the system zone), its standard and summer biases in QUILLET_STANDARD_BIAS
// and QUILLET_SUMMER_BIAS and its hemisphere in QUILLET_HEMISPHERE ("north", "south" or
// "none" for a zone without summer time). The season today picks the bias expected.
TEST(SystemZoneTest, BiasIsTheZonesOwnToday) {
    const char* standard = std::getenv("QUILLET_STANDARD_BIAS");
    const char* summer = std::getenv("QUILLET_SUMMER_BIAS");
    const char* hemisphere = std::getenv("QUILLET_HEMISPHERE");
    if (standard == nullptr || summer == nullptr || hemisphere == nullptr)
        GTEST_SKIP() << "run only with a zone and its biases given";
    SYSTEMTIME today;
    GetSystemTime(&today);
    const std::string side = hemisphere;
    const Season season = side == "north"   ? NorthernSeason(today.wMonth, today.wDay)
                          : side == "south" ? SouthernSeason(today.wMonth, today.wDay)
                                            : Season::kWinter;
    const int bias = SystemClock().Now().biasMinutes;
    if (season == Season::kChanging) {
        EXPECT_TRUE(bias == std::atoi(standard) || bias == std::atoi(summer)) << bias;
    } else {
        EXPECT_EQ(bias, std::atoi(season == Season::kSummer ? summer : standard))
            << std::getenv("TZ");
    }
}

}  // namespace
}  // namespace kri::platform

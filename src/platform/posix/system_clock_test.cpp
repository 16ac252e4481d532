#include "platform/clock.h"

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/local_time.h"
#include "platform/zone_seasons.h"

namespace kri::platform {
namespace {

// Sets TZ for one test and puts the old value back afterwards.
class ClockTest : public ::testing::Test {
 protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

 private:
    std::optional<std::string> saved_;
};

// Moments inside and outside summer time, each broken down with the bias then in effect;
// the hour repeated in autumn is told apart by its bias.
TEST_F(ClockTest, LocalTimeCarriesTheBiasInEffect) {
    using namespace std::chrono;
    struct Row {
        const char* name;
        const char* tz;
        sys_seconds utc;
        int hour, minute;
        int bias;
    };
    const auto at = [](int y, unsigned m, unsigned d, int h, int min) {
        return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min);
    };
    const Row rows[] = {
        {"US Eastern in winter", kNorthernZone, at(2021, 1, 5, 19, 3), 14, 3, 300},
        {"US Eastern in summer", kNorthernZone, at(2021, 7, 5, 18, 3), 14, 3, 240},
        {"the repeated hour, first in summer time", kNorthernZone, at(2021, 11, 7, 5, 30), 1, 30,
         240},
        {"the repeated hour, then in standard time", kNorthernZone, at(2021, 11, 7, 6, 30), 1, 30,
         300},
        {"Australian Eastern in January", kSouthernZone, at(2021, 1, 15, 0, 0), 11, 0, -660},
        {"Australian Eastern in July", kSouthernZone, at(2021, 7, 15, 0, 0), 10, 0, -600},
        {"India", "IST-5:30", at(2021, 7, 15, 0, 0), 5, 30, -330},
        {"Nepal", "NPT-5:45", at(2021, 7, 15, 0, 0), 5, 45, -345},
        {"UTC", "UTC0", at(2021, 7, 15, 0, 0), 0, 0, 0},
    };
    for (const Row& row : rows) {
        UseZone(row.tz);
        timespec moment{};
        moment.tv_sec = static_cast<time_t>(row.utc.time_since_epoch().count());
        const LocalTime local = LocalTimeAt(moment);
        EXPECT_EQ(local.hour, row.hour) << row.name;
        EXPECT_EQ(local.minute, row.minute) << row.name;
        EXPECT_EQ(local.biasMinutes, row.bias) << row.name;
    }
}

// The clock's local time, read back as the UTC moment it names.
std::chrono::sys_seconds AsUtc(const LocalTime& local, int minutesEast) {
    using namespace std::chrono;
    const sys_days date = year(local.year) / month(static_cast<unsigned>(local.month)) /
                          day(static_cast<unsigned>(local.day));
    return date + hours(local.hour) + minutes(local.minute) + seconds(local.second) -
           minutes(minutesEast);
}

// The present moment under zones of fixed offsets, and under the zone that is in summer
// time today (a northern one from mid-March to October, a southern one otherwise).
TEST_F(ClockTest, NowIsTheLocalTimeOfTheZone) {
    using namespace std::chrono;
    const year_month_day today(floor<days>(system_clock::now()));
    const SummerZone summer = SummerZoneOn(static_cast<int>(static_cast<unsigned>(today.month())),
                                           static_cast<int>(static_cast<unsigned>(today.day())));
    struct Row {
        const char* tz;
        int minutesEast;
    };
    const Row rows[] = {{"UTC0", 0},       {"IST-5:30", 330}, {"NPT-5:45", 345},
                        {"XYZ11", -660},   {summer.tz, -summer.biasMinutes}};
    for (const Row& row : rows) {
        UseZone(row.tz);
        const auto before = floor<seconds>(system_clock::now());
        const LocalTime now = SystemClock().Now();
        const auto after = floor<seconds>(system_clock::now());
        const auto moment = AsUtc(now, row.minutesEast);
        EXPECT_GE(moment, before) << row.tz;
        EXPECT_LE(moment, after) << row.tz;
        EXPECT_GE(now.millisecond, 0) << row.tz;
        EXPECT_LE(now.millisecond, 999) << row.tz;
        const weekday localWeekday(floor<days>(moment + minutes(row.minutesEast)));
        EXPECT_EQ(now.dayOfWeek, static_cast<int>(localWeekday.c_encoding())) << row.tz;
        EXPECT_EQ(now.biasMinutes, -row.minutesEast) << row.tz;
    }
}

}  // namespace
}  // namespace kri::platform

#include "platform/clock.h"

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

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

TEST_F(ClockTest, StandardBiasIsMinutesWestOfUtc) {
    struct Row {
        const char* tz;
        int bias;
    };
    const Row rows[] = {
        {"UTC0", 0},
        {"EST5EDT", 300},
        {"IST-5:30", -330},
        {"NPT-5:45", -345},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600},  // summer time in January, still standard
    };
    for (const Row& row : rows) {
        UseZone(row.tz);
        EXPECT_EQ(SystemClock().StandardBiasMinutes(), row.bias) << row.tz;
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

TEST_F(ClockTest, NowIsTheLocalTimeOfTheZone) {
    struct Row {
        const char* tz;
        int minutesEast;  // zones without summer time, so the offset is fixed
    };
    const Row rows[] = {{"UTC0", 0}, {"IST-5:30", 330}, {"NPT-5:45", 345}, {"XYZ11", -660}};
    using namespace std::chrono;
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
    }
}

}  // namespace
}  // namespace kri::platform

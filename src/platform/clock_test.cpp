/*
 * Checks that an installed clock replaces the system clock until it is removed, and that the
 * monotonic count runs in milliseconds.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/frozen_clock.h"

namespace kri::platform {
namespace {

TEST(InstalledClockTest, FrozenClockStandsInUntilRemoved) {
    LocalTime moment;
    moment.year = 2001;
    moment.month = 7;
    moment.day = 5;
    moment.hour = 14;
    moment.minute = 3;
    moment.second = 9;
    moment.dayOfWeek = 4;
    const FrozenClock frozen(moment, 300);
    EXPECT_EQ(&CurrentClock(), &SystemClock());
    InstallClock(&frozen);
    // moment still had bias 0 when frozen was made from it; the 300 was given separately, so the
    // expected value has to take it on before the comparison.
    moment.biasMinutes = 300;
    EXPECT_EQ(CurrentClock().Now(), moment);
    EXPECT_EQ(CurrentClock().Now().biasMinutes, 300);
    // The installed pointer is global and frozen is a local, so it must be removed before the test
    // returns.
    InstallClock(nullptr);
    EXPECT_EQ(&CurrentClock(), &SystemClock());
}

TEST(MonotonicClockTest, CountsForwardInMilliseconds) {
    const std::int64_t start = MonotonicMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::int64_t later = MonotonicMilliseconds();
    // Cutting to whole milliseconds cannot lose one here: 100.9 to 130.9 counts as 100 to 130,
    // still 30. The wide upper bound leaves room for a slow machine.
    EXPECT_GE(later - start, 30);
    EXPECT_LT(later - start, 60000) << "milliseconds, not a finer unit";
}

}  // namespace
}  // namespace kri::platform

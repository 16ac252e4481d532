/*
 * Checks the throttle's waits, forgiveness, forgetting and capacity with times passed in by hand,
 * so no test sleeps. Most tests first use Mistakes to bring an address to the edge of its free
 * attempts.
 */
#include "login_throttle.h"

#include <gtest/gtest.h>

namespace devhost {
namespace {

using std::chrono::seconds;
using Clock = LoginThrottle::Clock;

// An hour past the clock's zero point, which is what a default Record holds in both its times.
const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

// Makes `count` admitted mistakes from address at `now`.
void Mistakes(LoginThrottle& throttle, const std::string& address, int count,
              Clock::time_point now) {
    for (int i = 0; i < count; ++i) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(throttle.Admit(address, now), 0) << "mistake " << i;
        throttle.Failed(address, now);
    }
}

TEST(LoginThrottle, FreeMistakesThenDoublingWaits) {
    LoginThrottle throttle;
    Mistakes(throttle, "a", LoginThrottle::kFreeMistakes, kStart);
    Clock::time_point now = kStart;
    for (int wait : {1, 2, 4, 8, 16, 32, 64, 64}) {
        EXPECT_EQ(throttle.Admit("a", now), wait) << "waiting " << wait;
        // One millisecond is left, and it must round up to 1, since 0 would mean admitted.
        EXPECT_EQ(throttle.Admit("a", now + seconds(wait) - std::chrono::milliseconds(1)), 1);
        now += seconds(wait);
        ASSERT_EQ(throttle.Admit("a", now), 0) << "after " << wait;
        throttle.Failed("a", now);
    }
    EXPECT_EQ(throttle.Admit("b", now), 0) << "other addresses are not held up";
}

TEST(LoginThrottle, OneGuessPerWaitWhateverTheConnections) {
    LoginThrottle throttle;
    Mistakes(throttle, "a", LoginThrottle::kFreeMistakes, kStart);
    const Clock::time_point later = kStart + seconds(1);
    EXPECT_EQ(throttle.Admit("a", later), 0);
    // The first Admit charged one second for 10 mistakes, so the address waits until kStart + 2 s
    // although no failure was reported.
    EXPECT_EQ(throttle.Admit("a", later), 1) << "a second attempt before the first one's answer";
}

TEST(LoginThrottle, RightPasswordForgives) {
    LoginThrottle throttle;
    Mistakes(throttle, "a", LoginThrottle::kFreeMistakes, kStart);
    EXPECT_EQ(throttle.Admit("a", kStart + seconds(1)), 0);
    throttle.Succeeded("a");
    // Also shows that the wait charged by the Admit above is gone, or the first attempt at this
    // same instant would be refused.
    Mistakes(throttle, "a", LoginThrottle::kFreeMistakes - 1, kStart + seconds(1));
    EXPECT_EQ(throttle.Admit("a", kStart + seconds(1)), 0);
}

TEST(LoginThrottle, QuietAddressesAreForgotten) {
    LoginThrottle throttle;
    Mistakes(throttle, "a", LoginThrottle::kFreeMistakes, kStart);
    // Exactly kForgetAfter after the last mistake, the earliest moment at which the count is
    // dropped.
    const Clock::time_point quiet = kStart + LoginThrottle::kForgetAfter;
    Mistakes(throttle, "a", LoginThrottle::kFreeMistakes - 1, quiet);
    EXPECT_EQ(throttle.Admit("a", quiet), 0) << "the old mistakes no longer count";
}

TEST(LoginThrottle, RemembersAtMostItsCapacity) {
    LoginThrottle throttle(2);
    Mistakes(throttle, "old", LoginThrottle::kFreeMistakes, kStart);
    Mistakes(throttle, "mid", LoginThrottle::kFreeMistakes, kStart + seconds(1));
    EXPECT_EQ(throttle.Admit("old", kStart + seconds(1) - std::chrono::milliseconds(1)), 1);
    throttle.Failed("new", kStart + seconds(2));
    // kStart lies before the end of the old wait, so a surviving record would still answer 1 here.
    EXPECT_EQ(throttle.Admit("old", kStart), 0) << "the oldest made room";
    EXPECT_EQ(throttle.Admit("mid", kStart + seconds(1)), 1);
}

}  // namespace
}  // namespace devhost

// Test support: FrozenServerClock installs a FrozenClock for its lifetime, so that a
// KRIDate made meanwhile is "now" at the chosen local time, with the chosen bias of the
// server's zone in effect (minutes west of UTC: 300 for US Eastern, 240 in its summer).
//
// Thread rules: as InstallClock: one at a time, on the test's own thread.
#pragma once

#include "platform/clock.h"
#include "platform/frozen_clock.h"

namespace kri {

inline platform::LocalTime LocalAt(int year, int month, int day, int hour, int minute, int second) {
    platform::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

class FrozenServerClock {
 public:
    FrozenServerClock(const platform::LocalTime& now, int biasMinutes) : clock_(now, biasMinutes) {
        platform::InstallClock(&clock_);
    }
    ~FrozenServerClock() { platform::InstallClock(nullptr); }
    FrozenServerClock(const FrozenServerClock&) = delete;
    FrozenServerClock& operator=(const FrozenServerClock&) = delete;

 private:
    platform::FrozenClock clock_;
};

}  // namespace kri

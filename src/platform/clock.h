// The clocks the module reads: the local wall-clock time broken down, with the bias of
// the server's time zone in effect at that moment (summer time included), and a monotonic
// millisecond count for time-outs. The wall clock sits behind the Clock interface so
// that tests can freeze it (FrozenClock in frozen_clock.h); the module reads it through
// CurrentClock.
//
// Thread rules: SystemClock and CurrentClock may be used from any thread. InstallClock
// is for tests only: call it before the code under test reads the clock, and restore
// the system clock (InstallClock(nullptr)) before the installed one is destroyed.
#pragma once

#include <cstdint>

namespace kri::platform {

// A moment of local time, broken down, with the zone's bias at that moment.
struct LocalTime {
    int year = 1970;      // four digits
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..60 (60 only in a leap second)
    int millisecond = 0;  // 0..999
    int dayOfWeek = 4;    // 0 = Sunday .. 6 = Saturday
    // Minutes west of UTC in effect at this moment: UTC = local time + bias. 300 for New
    // York in winter and 240 in its summer time, -330 for India.
    int biasMinutes = 0;

    bool operator==(const LocalTime&) const = default;
};

// A source of local time.
class Clock {
 public:
    virtual ~Clock() = default;

    // The present moment in the server's local time, with the bias then in effect. The
    // time and the bias come from one reading, so they agree also across a change
    // between standard and summer time.
    virtual LocalTime Now() const = 0;
};

// The operating system's clock and time zone (the TZ setting on POSIX, read anew on
// every call; the system's zone on Windows).
const Clock& SystemClock();

// The clock the module reads: the installed one, or SystemClock when none is.
const Clock& CurrentClock();

// Makes clock the one CurrentClock returns; nullptr restores SystemClock. Tests only.
void InstallClock(const Clock* clock);

// Milliseconds from an arbitrary fixed start; never goes backwards, whatever the wall
// clock does. For measuring time-outs.
std::int64_t MonotonicMilliseconds();

}  // namespace kri::platform

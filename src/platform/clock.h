// The clocks the module reads: the local wall-clock time broken down, the server's
// standard time-zone bias, and a monotonic millisecond count for time-outs. The wall
// clock sits behind the Clock interface so that tests can freeze it (FrozenClock in
// frozen_clock.h); the module reads it through CurrentClock.
//
// Thread rules: SystemClock and CurrentClock may be used from any thread. InstallClock
// is for tests only: call it before the code under test reads the clock, and restore
// the system clock (InstallClock(nullptr)) before the installed one is destroyed.
#pragma once

#include <cstdint>

namespace kri::platform {

// A moment of local time, broken down.
struct LocalTime {
    int year = 1970;      // four digits
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..60 (60 only in a leap second)
    int millisecond = 0;  // 0..999
    int dayOfWeek = 4;    // 0 = Sunday .. 6 = Saturday

    bool operator==(const LocalTime&) const = default;
};

// A source of local time and of the zone's standard bias.
class Clock {
 public:
    virtual ~Clock() = default;

    // The present moment in the server's local time.
    virtual LocalTime Now() const = 0;

    // The standard (not daylight-saving) bias of the server's time zone in minutes west
    // of UTC: UTC = local standard time + bias. 300 for US Eastern, -330 for India.
    virtual int StandardBiasMinutes() const = 0;
};

// The operating system's clock and time zone (the TZ setting on POSIX, read anew on
// every call).
const Clock& SystemClock();

// The clock the module reads: the installed one, or SystemClock when none is.
const Clock& CurrentClock();

// Makes clock the one CurrentClock returns; nullptr restores SystemClock. Tests only.
void InstallClock(const Clock* clock);

// Milliseconds from an arbitrary fixed start; never goes backwards, whatever the wall
// clock does. For measuring time-outs.
std::int64_t MonotonicMilliseconds();

}  // namespace kri::platform

// The system clock on POSIX: CLOCK_REALTIME broken down by localtime_r, and the zone's
// standard offset from the C library's timezone variable.
#include <time.h>

#include <mutex>

#include "platform/clock.h"
#include "platform/immortal.h"

namespace kri::platform {
namespace {

// tzset writes the library's zone variables; taking this lock around it and the read of
// timezone keeps the module's own threads from racing each other there.
std::mutex zoneLock;

class PosixClock final : public Clock {
 public:
    LocalTime Now() const override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        {
            std::lock_guard<std::mutex> hold(zoneLock);
            tzset();
            localtime_r(&now.tv_sec, &local);
        }
        LocalTime result;
        result.year = local.tm_year + 1900;
        result.month = local.tm_mon + 1;
        result.day = local.tm_mday;
        result.hour = local.tm_hour;
        result.minute = local.tm_min;
        result.second = local.tm_sec;
        result.millisecond = static_cast<int>(now.tv_nsec / 1000000);
        result.dayOfWeek = local.tm_wday;
        return result;
    }

    int StandardBiasMinutes() const override {
        std::lock_guard<std::mutex> hold(zoneLock);
        tzset();
        // timezone is seconds west of UTC for standard time, which is the bias's sign.
        return static_cast<int>(timezone / 60);
    }
};

}  // namespace

const Clock& SystemClock() { return Immortal<PosixClock>(); }

}  // namespace kri::platform

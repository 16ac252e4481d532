// The system clock on POSIX: CLOCK_REALTIME broken down by localtime_r, with the offset
// in effect at that moment from tm_gmtoff.
#include <time.h>

#include <mutex>

#include "platform/clock.h"
#include "platform/immortal.h"
#include "platform/posix/local_time.h"

namespace kri::platform {
namespace {

// tzset writes the library's zone variables; taking this lock around it and the
// conversion keeps the module's own threads from racing each other there.
std::mutex zoneLock;

class PosixClock final : public Clock {
 public:
    LocalTime Now() const override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return LocalTimeAt(now);
    }
};

}  // namespace

LocalTime LocalTimeAt(const timespec& moment) {
    tm local{};
    {
        std::lock_guard<std::mutex> hold(zoneLock);
        tzset();
        localtime_r(&moment.tv_sec, &local);
    }
    LocalTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.millisecond = static_cast<int>(moment.tv_nsec / 1000000);
    result.dayOfWeek = local.tm_wday;
    // tm_gmtoff is seconds east of UTC, the bias's opposite.
    result.biasMinutes = static_cast<int>(-(local.tm_gmtoff / 60));
    return result;
}

const Clock& SystemClock() { return Immortal<PosixClock>(); }

}  // namespace kri::platform

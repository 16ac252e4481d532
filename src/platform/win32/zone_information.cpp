// Conversions of what the Windows clock calls report.
#include "platform/win32/zone_information.h"

#include <cstdint>

namespace kri::platform {
namespace {

// 100-nanosecond ticks in a minute.
constexpr std::int64_t kTicksPerMinute = 600000000;

// Joins the two 32-bit halves of the FILETIME into one count that can be subtracted. The high half
// is widened before the shift, as shifting a 32-bit value by 32 is undefined. False when time is
// no valid date.
bool Ticks(const SYSTEMTIME& time, std::int64_t& ticks) {
    FILETIME file;
    if (!SystemTimeToFileTime(&time, &file)) {
        return false;
    }
    ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(file.dwHighDateTime) << 32) |
                                      file.dwLowDateTime);
    return true;
}

}  // namespace

// Does not set biasMinutes; LocalTimeIn does so after a conversion.
LocalTime LocalTimeOf(const SYSTEMTIME& time) {
    LocalTime local;
    local.year = time.wYear;
    local.month = time.wMonth;
    local.day = time.wDay;
    local.hour = time.wHour;
    local.minute = time.wMinute;
    local.second = time.wSecond;
    local.millisecond = time.wMilliseconds;
    local.dayOfWeek = time.wDayOfWeek;
    return local;
}

LocalTime LocalTimeIn(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME& utc) {
    SYSTEMTIME local;
    std::int64_t utcTicks = 0;
    std::int64_t localTicks = 0;
    if (!SystemTimeToTzSpecificLocalTime(zone, &utc, &local) || !Ticks(utc, utcTicks) ||
        !Ticks(local, localTicks)) {
        return LocalTimeOf(utc);
    }
    LocalTime result = LocalTimeOf(local);
    // The bias is UTC minus local time, so it is positive west of Greenwich: 12:00 UTC and 08:00
    // local differ by 144000000000 ticks, which gives 240.
    result.biasMinutes = static_cast<int>((utcTicks - localTicks) / kTicksPerMinute);
    return result;
}

}  // namespace kri::platform

// Conversions of what the Windows clock calls report.
#include "platform/win32/zone_information.h"

namespace kri::platform {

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

int StandardBiasOf(DWORD result, const TIME_ZONE_INFORMATION& zone) {
    if (result == TIME_ZONE_ID_INVALID) {
        return 0;
    }
    return static_cast<int>(zone.Bias + zone.StandardBias);
}

}  // namespace kri::platform

// The system clock on Windows: GetLocalTime, and the standard bias of the zone the
// system is set to from GetTimeZoneInformation.
#include <windows.h>

#include "platform/clock.h"
#include "platform/immortal.h"
#include "platform/win32/zone_information.h"

namespace kri::platform {
namespace {

class WindowsClock final : public Clock {
 public:
    LocalTime Now() const override {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return LocalTimeOf(now);
    }

    int StandardBiasMinutes() const override {
        TIME_ZONE_INFORMATION zone;
        return StandardBiasOf(GetTimeZoneInformation(&zone), zone);
    }
};

}  // namespace

const Clock& SystemClock() { return Immortal<WindowsClock>(); }

}  // namespace kri::platform

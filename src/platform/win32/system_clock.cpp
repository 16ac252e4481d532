// The system clock on Windows: one reading of the UTC clock, turned into the local time
// of the zone the system is set to, with the bias in effect at that moment.
#include <windows.h>

#include "platform/clock.h"
#include "platform/immortal.h"
#include "platform/win32/zone_information.h"

namespace kri::platform {
namespace {

class WindowsClock final : public Clock {
 public:
    LocalTime Now() const override {
        SYSTEMTIME utc;
        GetSystemTime(&utc);
        return LocalTimeIn(nullptr, utc);
    }
};

}  // namespace

const Clock& SystemClock() { return Immortal<WindowsClock>(); }

}  // namespace kri::platform

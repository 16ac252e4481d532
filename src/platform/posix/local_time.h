// LocalTimeAt: a moment of the system clock broken down in the zone the TZ setting names
// (read anew on every call), with the zone's bias in effect at that moment, from
// localtime_r's tm_gmtoff. The system clock uses it on the present moment; tests give it
// moments inside and outside summer time.
//
// Thread rules: safe from any thread; the module's own callers never race each other on
// the C library's zone variables.
#pragma once

#include <time.h>

#include "platform/clock.h"

namespace kri::platform {

LocalTime LocalTimeAt(const timespec& moment);

}  // namespace kri::platform

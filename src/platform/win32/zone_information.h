// The readings of the Windows clock calls in the module's terms: a UTC moment as the
// LocalTime of a zone, with the bias in effect then.
//
// Thread rules: pure functions.
#pragma once

#include <windows.h>

#include "platform/clock.h"

namespace kri::platform {

LocalTime LocalTimeOf(const SYSTEMTIME& time);

// The local time of the UTC moment utc in zone (null: the zone the system is set to),
// with the bias in effect then: inside the zone's summer time its bias with the daylight
// part, outside it with the standard part. When the system cannot convert, the UTC
// moment itself with bias 0, whose offset is just as true.
LocalTime LocalTimeIn(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME& utc);

}  // namespace kri::platform

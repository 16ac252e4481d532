// The readings of the Windows clock calls in the module's terms: a SYSTEMTIME as a
// LocalTime, and what GetTimeZoneInformation answered as the zone's standard bias.
//
// Thread rules: pure functions.
#pragma once

#include <windows.h>

#include "platform/clock.h"

namespace kri::platform {

LocalTime LocalTimeOf(const SYSTEMTIME& time);

// The standard bias in minutes west of UTC: the zone's Bias plus its StandardBias,
// given what GetTimeZoneInformation returned (result) and filled in (zone). 0 when the
// call failed.
int StandardBiasOf(DWORD result, const TIME_ZONE_INFORMATION& zone);

}  // namespace kri::platform

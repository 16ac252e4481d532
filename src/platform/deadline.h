// Deadlines of the network waits: a moment on the monotonic clock, and the milliseconds
// left until it, in the form poll and WaitForMultipleObjects take.
//
// Thread rules: pure functions over the monotonic clock.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/clock.h"

namespace kri::platform {

// The moment ms milliseconds from now; a negative ms counts as 0.
inline std::int64_t DeadlineAfter(int ms) { return MonotonicMilliseconds() + std::max(ms, 0); }

// The milliseconds from now until deadline, 0 once it passed.
inline int MillisecondsLeft(std::int64_t deadline) {
    const std::int64_t left = deadline - MonotonicMilliseconds();
    return int(std::clamp<std::int64_t>(left, 0, INT_MAX));
}

}  // namespace kri::platform

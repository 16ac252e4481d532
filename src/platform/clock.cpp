// The installed clock and the monotonic count, the same on every platform.
#include <atomic>
#include <chrono>

#include "platform/clock.h"

namespace kri::platform {
namespace {

std::atomic<const Clock*> installed{nullptr};

}  // namespace

const Clock& CurrentClock() {
    const Clock* clock = installed.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : SystemClock();
}

void InstallClock(const Clock* clock) { installed.store(clock, std::memory_order_release); }

std::int64_t MonotonicMilliseconds() {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
}

}  // namespace kri::platform

/*
 * Keeps the process-wide limits in three separate relaxed atomics, so any thread may read or set
 * them without a lock. Each value is whole by itself, but a read that overlaps a set can pair an
 * old limit with a new one.
 */
#include "net/connection_limits.h"

#include <atomic>

namespace kri {
namespace {

std::atomic<std::uint32_t> connectMs{ConnectionLimits{}.connectMs};
std::atomic<std::uint32_t> sendMs{ConnectionLimits{}.sendMs};
std::atomic<std::uint32_t> replyMs{ConnectionLimits{}.replyMs};

}  // namespace

ConnectionLimits CurrentConnectionLimits() {
    ConnectionLimits limits;
    limits.connectMs = connectMs.load(std::memory_order_relaxed);
    limits.sendMs = sendMs.load(std::memory_order_relaxed);
    limits.replyMs = replyMs.load(std::memory_order_relaxed);
    return limits;
}

void SetConnectionLimits(const ConnectionLimits& limits) {
    connectMs.store(limits.connectMs, std::memory_order_relaxed);
    sendMs.store(limits.sendMs, std::memory_order_relaxed);
    replyMs.store(limits.replyMs, std::memory_order_relaxed);
}

}  // namespace kri

#include "mail/mail_threads.h"

#include <atomic>

#include "mail/delivery_pool.h"
#include "net/connection_limits.h"
#include "platform/network.h"

namespace kri {
namespace {

std::atomic<bool> stopRequested{false};
std::atomic<std::uint32_t> reportRetryPauseMs{MailTimings{}.reportRetryPauseMs};

}  // namespace

bool MailStopRequested() { return stopRequested.load(); }

bool WaitForMailThreads(std::uint32_t ms, std::uint32_t* dropped) {
    // Where the stop cuts the network: every network wait under way ends at once, and the
    // pauses between report attempts look at the flag.
    stopRequested.store(true);
    platform::CancelNetworkWaits();
    std::uint32_t forgotten = 0;
    const bool ended = StopDelivery(ms, forgotten);
    if (dropped) *dropped = forgotten;
    return ended;
}

void ResumeMailThreads() {
    // Where a start gives the network back to the mail threads.
    platform::ResumeNetworkWaits();
    stopRequested.store(false);
    RestartDelivery();
}

bool WaitForIdleMailThreads(std::uint32_t ms) { return WaitForIdleDelivery(ms); }

MailTimings CurrentMailTimings() {
    const ConnectionLimits limits = CurrentConnectionLimits();
    MailTimings timings;
    timings.connectTimeoutMs = limits.connectMs;
    timings.sendTimeoutMs = limits.sendMs;
    timings.replyTimeoutMs = limits.replyMs;
    timings.reportRetryPauseMs = reportRetryPauseMs.load(std::memory_order_relaxed);
    return timings;
}

void SetMailTimings(const MailTimings& timings) {
    SetConnectionLimits({timings.connectTimeoutMs, timings.sendTimeoutMs, timings.replyTimeoutMs});
    reportRetryPauseMs.store(timings.reportRetryPauseMs, std::memory_order_relaxed);
}

}  // namespace kri

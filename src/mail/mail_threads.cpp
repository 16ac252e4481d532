#include "mail/mail_threads.h"

#include <atomic>

#include "mail/delivery_pool.h"

namespace kri {
namespace {

std::atomic<bool> stopRequested{false};
std::atomic<std::uint32_t> replyTimeoutMs{MailTimings{}.replyTimeoutMs};
std::atomic<std::uint32_t> reportRetryPauseMs{MailTimings{}.reportRetryPauseMs};

}  // namespace

bool MailStopRequested() { return stopRequested.load(); }

bool WaitForMailThreads(std::uint32_t ms, std::uint32_t* dropped) {
    // Where the stop cuts the network: every wait of a connection and every pause
    // between report attempts looks at this flag.
    stopRequested.store(true);
    std::uint32_t forgotten = 0;
    const bool ended = StopDelivery(ms, forgotten);
    if (dropped) *dropped = forgotten;
    return ended;
}

void ResumeMailThreads() {
    // Where a start gives the network back to the mail threads.
    stopRequested.store(false);
    RestartDelivery();
}

bool WaitForIdleMailThreads(std::uint32_t ms) { return WaitForIdleDelivery(ms); }

MailTimings CurrentMailTimings() {
    MailTimings timings;
    timings.replyTimeoutMs = replyTimeoutMs.load(std::memory_order_relaxed);
    timings.reportRetryPauseMs = reportRetryPauseMs.load(std::memory_order_relaxed);
    return timings;
}

void SetMailTimings(const MailTimings& timings) {
    replyTimeoutMs.store(timings.replyTimeoutMs, std::memory_order_relaxed);
    reportRetryPauseMs.store(timings.reportRetryPauseMs, std::memory_order_relaxed);
}

}  // namespace kri

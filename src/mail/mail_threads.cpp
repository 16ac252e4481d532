#include "mail/mail_threads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/network.h"

namespace kri {
namespace {

struct Register {
    std::mutex lock;
    std::condition_variable idle;
    std::uint32_t running = 0;
    bool stopping = false;
};

// Built in static storage and never destroyed: a thread that outlives the unload wait
// still finds a valid lock while the module's statics are torn down.
Register& Threads() {
    alignas(Register) static unsigned char storage[sizeof(Register)];
    static Register* threads = new (storage) Register;
    return *threads;
}

std::atomic<bool> stopRequested{false};
std::atomic<std::uint32_t> connectTimeoutMs{MailTimings{}.connectTimeoutMs};
std::atomic<std::uint32_t> sendTimeoutMs{MailTimings{}.sendTimeoutMs};
std::atomic<std::uint32_t> replyTimeoutMs{MailTimings{}.replyTimeoutMs};
std::atomic<std::uint32_t> reportRetryPauseMs{MailTimings{}.reportRetryPauseMs};

}  // namespace

bool EnterMailThread() {
    Register& threads = Threads();
    std::lock_guard<std::mutex> hold(threads.lock);
    if (threads.stopping) return false;
    ++threads.running;
    return true;
}

void LeaveMailThread() {
    Register& threads = Threads();
    std::lock_guard<std::mutex> hold(threads.lock);
    if (threads.running > 0 && --threads.running == 0) threads.idle.notify_all();
}

bool MailStopRequested() { return stopRequested.load(std::memory_order_relaxed); }

bool WaitForIdleMailThreads(std::uint32_t ms) {
    Register& threads = Threads();
    std::unique_lock<std::mutex> hold(threads.lock);
    return threads.idle.wait_for(hold, std::chrono::milliseconds(ms), [&] { return threads.running == 0; });
}

bool WaitForMailThreads(std::uint32_t ms) {
    {
        Register& threads = Threads();
        std::lock_guard<std::mutex> hold(threads.lock);
        threads.stopping = true;
    }
    stopRequested.store(true, std::memory_order_relaxed);
    platform::CancelNetworkWaits();
    return WaitForIdleMailThreads(ms);
}

MailTimings CurrentMailTimings() {
    MailTimings timings;
    timings.connectTimeoutMs = connectTimeoutMs.load(std::memory_order_relaxed);
    timings.sendTimeoutMs = sendTimeoutMs.load(std::memory_order_relaxed);
    timings.replyTimeoutMs = replyTimeoutMs.load(std::memory_order_relaxed);
    timings.reportRetryPauseMs = reportRetryPauseMs.load(std::memory_order_relaxed);
    return timings;
}

void SetMailTimings(const MailTimings& timings) {
    connectTimeoutMs.store(timings.connectTimeoutMs, std::memory_order_relaxed);
    sendTimeoutMs.store(timings.sendTimeoutMs, std::memory_order_relaxed);
    replyTimeoutMs.store(timings.replyTimeoutMs, std::memory_order_relaxed);
    reportRetryPauseMs.store(timings.reportRetryPauseMs, std::memory_order_relaxed);
}

}  // namespace kri

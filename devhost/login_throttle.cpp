/*
 * Keeps a count of wrong passwords per address and turns it into a time before which Admit
 * refuses. A caller asks Admit first, checks the credentials only on 0, then reports Failed or
 * Succeeded.
 */
#include "login_throttle.h"

#include <algorithm>

namespace devhost {

LoginThrottle::Clock::duration LoginThrottle::WaitAfter(int mistakes) {
    if (mistakes < kFreeMistakes) return Clock::duration::zero();
    // The cap bounds the shift: 10 mistakes give 1 second, 11 give 2, and 16 or more give 64.
    const int doublings = std::min(mistakes - kFreeMistakes, 6);
    return std::min<Clock::duration>(std::chrono::seconds(1 << doublings), kLongestWait);
}

// Callers must hold mutex_ for as long as they use the returned reference, which points into the
// map.
LoginThrottle::Record& LoginThrottle::RecordOf(const std::string& address, Clock::time_point now) {
    auto found = records_.find(address);
    if (found != records_.end()) {
        Record& record = found->second;
        if (now >= record.waitUntil && now - record.lastMistake >= kForgetAfter) record = Record{};
        return record;
    }
    // The empty check matters for a capacity of 0, where there would be nothing to erase.
    if (records_.size() >= capacity_ && !records_.empty()) {
        auto oldest =
            std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
                return a.second.lastMistake < b.second.lastMistake;
            });
        records_.erase(oldest);
    }
    return records_[address];
}

int LoginThrottle::Admit(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = records_.find(address);
    // An unknown address gets no record here, so attempts without mistakes push nobody out.
    if (found == records_.end()) return 0;
    Record& record = RecordOf(address, now);
    if (now < record.waitUntil) {
        auto left = std::chrono::ceil<std::chrono::seconds>(record.waitUntil - now);
        return static_cast<int>(std::max<std::chrono::seconds::rep>(left.count(), 1));
    }
    record.waitUntil = now + WaitAfter(record.mistakes);
    return 0;
}

void LoginThrottle::Failed(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record& record = RecordOf(address, now);
    ++record.mistakes;
    record.lastMistake = now;
    // Keeps the later of the wait charged by Admit and the one for the new count.
    record.waitUntil = std::max(record.waitUntil, now + WaitAfter(record.mistakes));
}

void LoginThrottle::Succeeded(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.erase(address);
}

}  // namespace devhost

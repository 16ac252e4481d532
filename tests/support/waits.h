// Waits shared by the tests that watch the mail threads: how long a message that must not
// be delivered is watched for, and a poll for a condition that the threads make true in
// their own time. Both are generous, for a loaded machine.
//
// Thread rules: Eventually runs check on the calling thread only.
#pragma once

#include <chrono>
#include <thread>

namespace kri::test {

inline constexpr auto kQuietWhile = std::chrono::milliseconds(300);

// Polls check until it holds, for up to 20 s; returns whether it held at the end.
template <typename Check>
bool Eventually(Check check) {
    constexpr auto kPollEvery = std::chrono::milliseconds(10);
    constexpr int kPolls = 2000;
    for (int i = 0; i < kPolls && !check(); ++i) std::this_thread::sleep_for(kPollEvery);
    return check();
}

}  // namespace kri::test

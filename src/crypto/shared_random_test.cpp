#include "crypto/shared_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "foundation/text_hash.h"
#include "platform/clock.h"
#include "platform/frozen_clock.h"

namespace kri {
namespace {

// Freezes the module's clock for one test and restores the system clock after it.
class FrozenClockTest : public ::testing::Test {
 protected:
    FrozenClockTest() : clock_(platform::LocalTime{2024, 2, 29, 13, 5, 9, 250, 4}, 0) {
        platform::InstallClock(&clock_);
    }
    ~FrozenClockTest() override { platform::InstallClock(nullptr); }

 private:
    platform::FrozenClock clock_;
};

using ClockSeedTest = FrozenClockTest;
using SharedRandomTest = FrozenClockTest;

TEST_F(ClockSeedTest, IsTheHashOfTheTimestamp) {
    EXPECT_EQ(ClockSeed(), TextHashCaseless("20240229130509", 14));
}

TEST_F(ClockSeedTest, GeneratorsMadeInOneSecondAgree) {
    KRIRandom first, second;
    for (int i = 0; i < 300; ++i) ASSERT_EQ(first.Next(), second.Next()) << i;
}

// Four threads drawing at once get, between them, exactly the words one generator gives
// in order: no draw is lost or doubled by an interleaving.
TEST_F(SharedRandomTest, ConcurrentDrawsShareOneSequence) {
    constexpr std::uint32_t kSeed = 20240229;
    KRISharedRandom shared(kSeed);
    constexpr int kThreads = 4, kDraws = 2000;
    std::vector<std::vector<std::uint32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&shared, &drawn, t] {
            for (int i = 0; i < kDraws; ++i) {
                std::uint32_t words[2];
                shared.Draw(words, 2);
                drawn[t].insert(drawn[t].end(), words, words + 2);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::vector<std::uint32_t> all;
    for (const auto& words : drawn) all.insert(all.end(), words.begin(), words.end());
    KRIRandom alone(kSeed);
    std::vector<std::uint32_t> expected;
    for (std::size_t i = 0; i < all.size(); ++i) expected.push_back(alone.Next());
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

// Made in one second of the clock, two generators still draw different words: their
// seeds come from the operating system, not from the time.
TEST_F(SharedRandomTest, GeneratorsMadeInOneSecondDiffer) {
    KRISharedRandom first, second;
    std::uint32_t a[4], b[4];
    first.Draw(a, 4);
    second.Draw(b, 4);
    EXPECT_FALSE(std::equal(a, a + 4, b));
    KRIRandom clocked;
    std::uint32_t c[4];
    for (std::uint32_t& word : c) word = clocked.Next();
    EXPECT_FALSE(std::equal(a, a + 4, c)) << "the clock's sequence";
}

}  // namespace
}  // namespace kri

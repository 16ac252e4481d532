/*
 * Checks that random draws differ, fill their whole buffer and report a failing source.
 */
#include "platform/system_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace kri::platform {
namespace {

class FailingSource final : public RandomSource {
 public:
    bool Fill(void*, std::size_t) const override { return false; }
};

TEST(SystemRandomTest, DrawsDifferEveryTime) {
    std::set<std::vector<std::uint8_t>> seen;
    // Eight bytes give 2^64 values, so a chance repeat among 1000 draws is negligible.
    for (int i = 0; i < 1000; ++i) {
        std::vector<std::uint8_t> bytes(8);
        ASSERT_TRUE(FillRandom(bytes.data(), bytes.size()));
        EXPECT_TRUE(seen.insert(bytes).second) << "draw " << i << " repeats an earlier one";
    }
}

// A long draw is filled to its end, past what one getrandom call may return.
TEST(SystemRandomTest, FillsLongDrawsToTheEnd) {
    std::vector<std::uint8_t> bytes(1 << 20, 0);
    ASSERT_TRUE(FillRandom(bytes.data(), bytes.size()));
    for (std::size_t tail = bytes.size() - 4096; tail < bytes.size(); tail += 1024) {
        int nonZero = 0;
        for (std::size_t i = tail; i < tail + 1024; ++i) nonZero += bytes[i] != 0;
        // About 1024 / 256 = 4 zero bytes are expected in a random block, while an unfilled one
        // keeps the zeros the vector was made with.
        EXPECT_GT(nonZero, 900) << "block at " << tail;
    }
    EXPECT_TRUE(FillRandom(nullptr, 0));
}

TEST(SystemRandomTest, InstalledSourceStandsInUntilRemoved) {
    const FailingSource failing;
    std::uint8_t byte = 0;
    InstallRandomSource(&failing);
    // EXPECT, not ASSERT: an early return would leave the installed pointer aimed at a dead local.
    EXPECT_FALSE(FillRandom(&byte, 1));
    InstallRandomSource(nullptr);
    EXPECT_TRUE(FillRandom(&byte, 1));
}

}  // namespace
}  // namespace kri::platform

#include "platform/thread.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace kri::platform {
namespace {

constexpr std::size_t kMailThreadStack = 24576;

struct Handoff {
    int value = 0;
    std::atomic<int> seen{0};
};

// Takes its time, so that a join that did not wait would find nothing seen yet.
void ReportValueLate(void* argument) {
    auto* handoff = static_cast<Handoff*>(argument);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    handoff->seen = handoff->value;
}

TEST(ThreadTest, JoinWaitsForTheEntryToEnd) {
    Handoff handoff;
    handoff.value = 42;
    ThreadHandle thread = StartThread(ReportValueLate, &handoff, kMailThreadStack);
    ASSERT_TRUE(thread.IsValid());
    JoinThread(thread);
    EXPECT_EQ(handoff.seen, 42);
    EXPECT_FALSE(thread.IsValid());
    JoinThread(thread);  // an invalid handle is ignored
}

TEST(ThreadTest, ImpossibleStackSizeStartsNothing) {
    Handoff handoff;
    EXPECT_FALSE(StartThread(ReportValueLate, &handoff, SIZE_MAX).IsValid());
    EXPECT_FALSE(StartThread(ReportValueLate, &handoff, SIZE_MAX / 2 + 1).IsValid());
    EXPECT_EQ(MeasurePeakStackUse(ReportValueLate, &handoff, SIZE_MAX), 0u);
    EXPECT_EQ(handoff.seen, 0);
}

// Takes and writes the given number of bytes of stack.
__attribute__((noinline)) void UseStack(void* argument) {
    const std::size_t bytes = *static_cast<std::size_t*>(argument);
    auto* block = static_cast<volatile unsigned char*>(__builtin_alloca(bytes));
    for (std::size_t i = 0; i < bytes; ++i) block[i] = 0x5A;
}

TEST(ThreadTest, SmallStackGivesTheBytesAskedFor) {
    struct Row {
        const char* name;
        std::size_t used;
    };
    const Row rows[] = {
        {"a few bytes", 64},
        {"half the stack", kMailThreadStack / 2},
        {"all but a kilobyte", kMailThreadStack - 1024},
    };
    for (const Row& row : rows) {
        std::size_t used = row.used;
        std::size_t peak = MeasurePeakStackUse(UseStack, &used, kMailThreadStack);
        EXPECT_GE(peak, row.used) << row.name;
        EXPECT_LT(peak, row.used + 4096) << row.name;
    }
}

void Throw(void*) { throw std::runtime_error("escapes the entry"); }

TEST(ThreadTest, EscapingExceptionIsDropped) {
    // The process survives; the joined measuring thread shows the entry ended normally.
    EXPECT_GT(MeasurePeakStackUse(Throw, nullptr, kMailThreadStack), 0u);
}

}  // namespace
}  // namespace kri::platform

#include "platform/thread.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <stdexcept>

#include <gtest/gtest.h>

namespace kri::platform {
namespace {

constexpr std::size_t kMailThreadStack = 24576;

struct Handoff {
    int value = 0;
    std::promise<int> seen;
};

void ReportValue(void* argument) {
    auto* handoff = static_cast<Handoff*>(argument);
    handoff->seen.set_value(handoff->value);
}

TEST(ThreadTest, DetachedThreadRunsItsEntry) {
    Handoff handoff;
    handoff.value = 42;
    std::future<int> seen = handoff.seen.get_future();
    ASSERT_TRUE(StartDetachedThread(ReportValue, &handoff, kMailThreadStack));
    ASSERT_EQ(seen.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(seen.get(), 42);
}

TEST(ThreadTest, ImpossibleStackSizeStartsNothing) {
    Handoff handoff;
    EXPECT_FALSE(StartDetachedThread(ReportValue, &handoff, SIZE_MAX));
    EXPECT_FALSE(StartDetachedThread(ReportValue, &handoff, SIZE_MAX / 2 + 1));
    EXPECT_EQ(MeasurePeakStackUse(ReportValue, &handoff, SIZE_MAX), 0u);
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

// The platform-independent part of running a thread's entry and of measuring its stack.
#include "platform/thread_jobs.h"

namespace kri::platform {
namespace {

constexpr unsigned char kUnusedStackByte = 0xA5;

void RunGuarded(const ThreadJob& job) {
    try {
        job.entry(job.argument);
    } catch (...) {
        // Nobody is left to hear of it; ending the host process would be worse.
    }
}

// Lays the pattern into the free stack from a little below this function's own frame
// down to low. The sanitizer must not check these writes: they land below the stack
// pointer, in memory no frame owns yet.
__attribute__((noinline, no_sanitize_address)) void FillFreeStack(unsigned char* low) {
    constexpr std::size_t kOwnFrameMargin = 512;
    auto* top = static_cast<unsigned char*>(__builtin_frame_address(0)) - kOwnFrameMargin;
    for (volatile unsigned char* p = top; p > low;) {
        *--p = kUnusedStackByte;
    }
}

// The lowest address above low whose pattern byte was overwritten.
__attribute__((noinline, no_sanitize_address)) unsigned char* HighWaterMark(unsigned char* low,
                                                                            unsigned char* top) {
    volatile unsigned char* p = low;
    while (p < top && *p == kUnusedStackByte) {
        ++p;
    }
    return const_cast<unsigned char*>(p);
}

}  // namespace

void RunThreadJob(ThreadJob* job) {
    const ThreadJob copy = *job;
    delete job;
    RunGuarded(copy);
}

__attribute__((noinline)) std::size_t RunMeasuredJob(const ThreadJob& job,
                                                     unsigned char* stackLow) {
    auto* top = static_cast<unsigned char*>(__builtin_frame_address(0));
    FillFreeStack(stackLow);
    RunGuarded(job);
    return static_cast<std::size_t>(top - HighWaterMark(stackLow, top));
}

}  // namespace kri::platform

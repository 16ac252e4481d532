// Threads over pthreads. The stack size asked for is the stack the entry may use: the
// part glibc keeps for itself inside a thread's stack (the guard page and the static
// thread-local storage, both within the system's minimum) is added on top.
#include <pthread.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "platform/thread.h"
#include "platform/thread_jobs.h"

namespace kri::platform {
namespace {

std::size_t RoundUp(std::size_t value, std::size_t unit) {
    return (value + unit - 1) / unit * unit;
}

// The size to ask pthreads for; 0, which it refuses, for a size beyond any address space.
std::size_t StackSizeFor(std::size_t usableBytes) {
    if (usableBytes > std::numeric_limits<std::size_t>::max() / 2) {
        return 0;
    }
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto minimum = static_cast<std::size_t>(sysconf(_SC_THREAD_STACK_MIN));
    return RoundUp(usableBytes, page) + RoundUp(minimum, page);
}

static_assert(sizeof(pthread_t) <= sizeof(std::intptr_t), "a thread id fits a handle");

bool Launch(void* (*main)(void*), void* job, std::size_t stackBytes, pthread_t& thread) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return false;
    }
    bool started = pthread_attr_setstacksize(&attributes, StackSizeFor(stackBytes)) == 0 &&
                   pthread_create(&thread, &attributes, main, job) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

void* JobMain(void* job) {
    RunThreadJob(static_cast<ThreadJob*>(job));
    return nullptr;
}

struct MeasuredJob {
    ThreadJob job;
    std::size_t peak;
};

// The lowest usable address of the calling thread's stack (just above its guard page).
unsigned char* StackLow() {
    pthread_attr_t attributes;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return nullptr;
    }
    pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    return static_cast<unsigned char*>(low);
}

void* MeasuredMain(void* raw) {
    auto* measured = static_cast<MeasuredJob*>(raw);
    if (unsigned char* low = StackLow()) {
        measured->peak = RunMeasuredJob(measured->job, low);
    }
    return nullptr;
}

}  // namespace

ThreadHandle StartThread(ThreadEntry entry, void* argument, std::size_t stackBytes) {
    auto* job = new (std::nothrow) ThreadJob{entry, argument};
    if (job == nullptr) {
        return ThreadHandle{};
    }
    pthread_t thread;
    if (!Launch(JobMain, job, stackBytes, thread)) {
        delete job;
        return ThreadHandle{};
    }
    ThreadHandle handle;
    std::memcpy(&handle.value, &thread, sizeof thread);
    return handle;
}

void JoinThread(ThreadHandle& thread) {
    if (!thread.IsValid()) {
        return;
    }
    pthread_t id;
    std::memcpy(&id, &thread.value, sizeof id);
    pthread_join(id, nullptr);
    thread = ThreadHandle{};
}

std::size_t MeasurePeakStackUse(ThreadEntry entry, void* argument, std::size_t stackBytes) {
    MeasuredJob measured{{entry, argument}, 0};
    pthread_t thread;
    if (!Launch(MeasuredMain, &measured, stackBytes, thread)) {
        return 0;
    }
    pthread_join(thread, nullptr);
    return measured.peak;
}

}  // namespace kri::platform

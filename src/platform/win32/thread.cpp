// Threads over CreateThread. The stack size given is the thread's whole reservation
// (STACK_SIZE_PARAM_IS_A_RESERVATION), so a thread really has no more than it asked
// for; the pages Windows keeps at the bottom of every stack (the guard page and the
// ones it never commits) are added on top of the usable size.
#include <windows.h>

#include <limits>
#include <new>

#include "platform/thread.h"
#include "platform/thread_jobs.h"

namespace kri::platform {
namespace {

constexpr std::size_t kSystemPages = 4;

std::size_t PageSize() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwPageSize;
}

// The reservation to ask for; 0 for a size beyond any address space.
std::size_t ReservationFor(std::size_t usableBytes) {
    if (usableBytes > std::numeric_limits<std::size_t>::max() / 2) {
        return 0;
    }
    const std::size_t page = PageSize();
    return (usableBytes + page - 1) / page * page + kSystemPages * page;
}

// Starts main(job) on a new thread; the caller closes the returned handle (null when
// no thread started).
HANDLE Launch(LPTHREAD_START_ROUTINE main, void* job, std::size_t stackBytes) {
    const std::size_t reservation = ReservationFor(stackBytes);
    if (reservation == 0) {
        return nullptr;
    }
    return CreateThread(nullptr, reservation, main, job, STACK_SIZE_PARAM_IS_A_RESERVATION,
                        nullptr);
}

DWORD WINAPI JobMain(void* job) {
    RunThreadJob(static_cast<ThreadJob*>(job));
    return 0;
}

struct MeasuredJob {
    ThreadJob job;
    std::size_t peak;
};

// The lowest address of the calling thread's stack that it may use: the bottom of its
// reservation (the region a local variable lies in) above the system's pages.
unsigned char* StackLow() {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(&region, &region, sizeof region) != sizeof region) {
        return nullptr;
    }
    return static_cast<unsigned char*>(region.AllocationBase) + kSystemPages * PageSize();
}

DWORD WINAPI MeasuredMain(void* raw) {
    auto* measured = static_cast<MeasuredJob*>(raw);
    if (unsigned char* low = StackLow()) {
        measured->peak = RunMeasuredJob(measured->job, low);
    }
    return 0;
}

}  // namespace

ThreadHandle StartThread(ThreadEntry entry, void* argument, std::size_t stackBytes) {
    auto* job = new (std::nothrow) ThreadJob{entry, argument};
    if (job == nullptr) {
        return ThreadHandle{};
    }
    HANDLE thread = Launch(JobMain, job, stackBytes);
    if (thread == nullptr) {
        delete job;
        return ThreadHandle{};
    }
    return ThreadHandle{reinterpret_cast<std::intptr_t>(thread)};
}

void JoinThread(ThreadHandle& thread) {
    if (!thread.IsValid()) {
        return;
    }
    HANDLE native = reinterpret_cast<HANDLE>(thread.value);
    WaitForSingleObject(native, INFINITE);
    CloseHandle(native);
    thread = ThreadHandle{};
}

std::size_t MeasurePeakStackUse(ThreadEntry entry, void* argument, std::size_t stackBytes) {
    MeasuredJob measured{{entry, argument}, 0};
    HANDLE thread = Launch(MeasuredMain, &measured, stackBytes);
    if (thread == nullptr) {
        return 0;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return measured.peak;
}

}  // namespace kri::platform

// The wake-up handle on POSIX: an eventfd, readable for every poll from the moment a
// value is written until it is read back.
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "platform/network_wake.h"

namespace kri::platform {
namespace {

std::atomic<int> wake{-1};

}  // namespace

bool OpenWakeHandle() {
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wake = fd;
    return fd >= 0;
}

void CloseWakeHandle() { ::close(wake.exchange(-1)); }

void SignalWakeHandle() {
    const std::uint64_t one = 1;
    // A full counter (never reached) would leave it readable all the same.
    [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
}

void ClearWakeHandle() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wake, &count, sizeof count);
}

std::intptr_t WakeHandle() { return wake; }

}  // namespace kri::platform

// The wake-up handle on Windows: a manual-reset event, which stays signalled for every
// waiter until it is reset.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "platform/network_wake.h"

namespace kri::platform {
namespace {

std::atomic<HANDLE> wake{nullptr};

}  // namespace

bool OpenWakeHandle() {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    wake = event;
    return event != nullptr;
}

void CloseWakeHandle() { CloseHandle(wake.exchange(nullptr)); }

void SignalWakeHandle() { SetEvent(wake); }

void ClearWakeHandle() { ResetEvent(wake); }

std::intptr_t WakeHandle() { return reinterpret_cast<std::intptr_t>(wake.load()); }

}  // namespace kri::platform

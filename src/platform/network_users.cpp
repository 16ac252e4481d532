// The process-wide count of network users, which keeps the socket library and the
// wake-up handle of the cut open while it is above 0, and the cut itself.
#include <atomic>
#include <mutex>

#include "platform/network.h"
#include "platform/network_wake.h"
#include "platform/socket_library.h"

namespace kri::platform {
namespace {

std::mutex usersLock;
int users = 0;                     // guarded by usersLock
std::atomic<bool> cancelled{false};  // written under usersLock, read by every wait

}  // namespace

bool NetworkStart() {
    std::lock_guard<std::mutex> hold(usersLock);
    if (users == 0) {
        if (!StartSocketLibrary()) return false;
        if (!OpenWakeHandle()) {
            StopSocketLibrary();
            return false;
        }
        if (cancelled) SignalWakeHandle();
    }
    ++users;
    return true;
}

void NetworkStop() {
    std::lock_guard<std::mutex> hold(usersLock);
    if (users == 0) return;
    if (--users == 0) {
        CloseWakeHandle();
        StopSocketLibrary();
    }
}

bool NetworkStarted() {
    std::lock_guard<std::mutex> hold(usersLock);
    return users > 0;
}

void CancelNetworkWaits() {
    std::lock_guard<std::mutex> hold(usersLock);
    cancelled = true;
    if (users > 0) SignalWakeHandle();
}

void ResumeNetworkWaits() {
    std::lock_guard<std::mutex> hold(usersLock);
    cancelled = false;
    if (users > 0) ClearWakeHandle();
}

bool NetworkWaitsCancelled() { return cancelled; }

}  // namespace kri::platform

// The wake-up handle of the network cut (network.h): a handle that every network wait
// watches beside its socket or lookup, and that CancelNetworkWaits signals so that all
// of them end at once. An eventfd on POSIX, a manual-reset event on Windows. It lives
// from the first network user's start to the last one's stop (network_users.cpp).
//
// Thread rules: OpenWakeHandle, CloseWakeHandle, SignalWakeHandle and ClearWakeHandle
// run under the network users' lock. WakeHandle may be read by any thread that holds
// the network started.
#pragma once

#include <cstdint>

namespace kri::platform {

// Makes the handle, unsignalled. False when the system cannot make one.
bool OpenWakeHandle();
// REQUIRES: an open handle.
void CloseWakeHandle();
// Signals the handle until ClearWakeHandle; both may be repeated.
void SignalWakeHandle();
void ClearWakeHandle();

// The open handle, as a number (a descriptor or a HANDLE).
std::intptr_t WakeHandle();

}  // namespace kri::platform

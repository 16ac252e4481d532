// Threads of the module's own: background threads with a chosen stack size (the mail
// delivery threads), joined before the module may be unloaded, and, for tests, a measure
// of how much of such a stack a function really uses.
//
// Thread rules: every function may be called from any thread; a handle is joined once,
// by one thread.
#pragma once

#include <cstddef>

#include "platform/system_handle.h"

namespace kri::platform {

using ThreadEntry = void (*)(void* argument);

// A started thread that is not joined yet, or none.
using ThreadHandle = SystemHandle<struct ThreadTag>;

// Starts a thread that runs entry(argument) and ends when it returns. The thread gets at
// least stackBytes of usable stack: the size is rounded up to whole pages, and the
// system's own share of a thread stack (guard page, thread-local storage) is added on
// top. An exception escaping entry is caught and dropped, so it never ends the process.
// Returns an invalid handle when no thread could be started; argument then still
// belongs to the caller. Every valid handle must reach JoinThread once.
ThreadHandle StartThread(ThreadEntry entry, void* argument, std::size_t stackBytes);

// Waits until the thread has ended (its entry returned and the system has let the
// thread go, so no instruction of ours runs on it any more), releases what the system
// kept of it and leaves the handle invalid. An invalid handle is ignored.
void JoinThread(ThreadHandle& thread);

// For tests: runs entry(argument) on a new thread with a stack as StartThread gives it, waits for
// the thread to end and returns the peak number of stack bytes it used (the high-water mark of a
// pattern laid into the stack before entry runs). Returns 0, without running entry, when no thread
// could be started or its stack could not be examined.
std::size_t MeasurePeakStackUse(ThreadEntry entry, void* argument, std::size_t stackBytes);

}  // namespace kri::platform

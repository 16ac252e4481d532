// Threads of the module's own: detached background threads with a chosen stack size
// (the mail threads), and, for tests, a measure of how much of such a stack a function
// really uses.
//
// Thread rules: both functions may be called from any thread.
#pragma once

#include <cstddef>

namespace kri::platform {

using ThreadEntry = void (*)(void* argument);

// Starts a detached thread that runs entry(argument) and ends when it returns. The
// thread gets at least stackBytes of usable stack: the size is rounded up to whole
// pages, and the system's own share of a thread stack (guard page, thread-local
// storage) is added on top. An exception escaping entry is caught and dropped, so it
// never ends the process. Returns false when no thread could be started; argument then
// still belongs to the caller.
bool StartDetachedThread(ThreadEntry entry, void* argument, std::size_t stackBytes);

// For tests: runs entry(argument) on a new thread with a stack as StartDetachedThread
// gives it, waits for the thread to end and returns the peak number of stack bytes it
// used (the high-water mark of a pattern laid into the stack before entry runs).
// Returns 0, without running entry, when no thread could be started or its stack could
// not be examined.
std::size_t MeasurePeakStackUse(ThreadEntry entry, void* argument, std::size_t stackBytes);

}  // namespace kri::platform

// What the thread layers of every platform share: the job a new thread runs, run so that
// no exception escapes it, and the stack pattern by which a test measures how much of
// its stack an entry used.
//
// Thread rules: a job is made by the starting thread and then belongs to the new one.
#pragma once

#include <cstddef>

#include "platform/thread.h"

namespace kri::platform {

struct ThreadJob {
    ThreadEntry entry;
    void* argument;
};

// Runs job->entry(job->argument) after deleting job, which the thread's start made with
// new. Nothing escapes.
void RunThreadJob(ThreadJob* job);

// Runs job.entry(job.argument) on the calling thread, whose stack reaches down to
// stackLow, and returns the peak number of stack bytes the entry used. Lays a pattern
// into the free stack first, from just below the caller's frame down to stackLow, page
// by page from the top as a growing stack must be touched. Nothing escapes.
std::size_t RunMeasuredJob(const ThreadJob& job, unsigned char* stackLow);

}  // namespace kri::platform

// The threads and child programs of a test process, as the system sees them: how many
// threads the process runs now (so a test sees that none of the module's outlives its
// stop), and running another program to its end (so a test can unload the module, or
// kill a process, without taking its own process down).
//
// Thread rules: every function may be called from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kri::test {

// The threads of the calling process.
std::size_t ProcessThreadCount();

// Runs the program arguments[0] with the rest as its arguments and waits for it to end.
// Returns its exit status, 128 + the signal that ended it, or -1 when it could not start.
int RunProgram(const std::vector<std::string>& arguments);

}  // namespace kri::test

// Threads counted in /proc/self/task; programs run with posix_spawn.
#include "support/process_threads.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

// POSIX leaves this declaration to the program; it lets the child inherit the environment.
extern char** environ;

namespace kri::test {

std::size_t ProcessThreadCount() {
    std::size_t count = 0;
    std::error_code error;
    // The kernel keeps one entry per thread here. If the folder cannot be opened, the count is 0.
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, which outlive the spawn call.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (arguments.empty() ||
        posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A handled signal can interrupt waitpid, so the wait is repeated.
    while (waitpid(child, &status, 0) < 0) {
    }
    // A child killed by signal 9 gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kri::test

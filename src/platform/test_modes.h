// POSIX file-mode helpers for the tests of code that makes private files or must refuse
// special files: a file creation mask held for one scope, and a named pipe, a file that
// is neither a regular file nor a folder. For tests only; Windows has neither mode bits
// nor named pipes in its file system, so there the header offers nothing.
//
// Thread rules: the creation mask belongs to the whole process; a test that changes it
// runs nothing else that creates files meanwhile.
#pragma once

#if !defined(_WIN32)
#include <sys/stat.h>

#include <string>

namespace kri::platform {

// Sets the process's file creation mask while it lives, then puts the previous one back.
class ScopedCreationMask {
 public:
    explicit ScopedCreationMask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedCreationMask() { ::umask(previous_); }
    ScopedCreationMask(const ScopedCreationMask&) = delete;
    ScopedCreationMask& operator=(const ScopedCreationMask&) = delete;

 private:
    mode_t previous_;
};

// Makes a named pipe at path that only the owner may use; false when the system refused.
inline bool MakeNamedPipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

}  // namespace kri::platform
#endif

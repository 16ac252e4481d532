// The operating system's socket library, started for the first network user and
// stopped after the last (network_users.cpp counts them). On POSIX sockets need no
// start; on Windows this is WSAStartup / WSACleanup.
//
// Thread rules: called only by the network user count, under its lock.
#pragma once

namespace kri::platform {

// Returns whether the library is ready for use.
bool StartSocketLibrary();

// REQUIRES: a successful StartSocketLibrary not yet stopped.
void StopSocketLibrary();

}  // namespace kri::platform

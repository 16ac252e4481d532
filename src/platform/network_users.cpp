// The process-wide count of network users: the socket library runs while it is above 0.
#include <mutex>

#include "platform/network.h"
#include "platform/socket_library.h"

namespace kri::platform {
namespace {

std::mutex usersLock;
int users = 0;  // guarded by usersLock

}  // namespace

bool NetworkStart() {
    std::lock_guard<std::mutex> hold(usersLock);
    if (users == 0 && !StartSocketLibrary()) {
        return false;
    }
    ++users;
    return true;
}

void NetworkStop() {
    std::lock_guard<std::mutex> hold(usersLock);
    if (users == 0) {
        return;
    }
    if (--users == 0) {
        StopSocketLibrary();
    }
}

bool NetworkStarted() {
    std::lock_guard<std::mutex> hold(usersLock);
    return users > 0;
}

}  // namespace kri::platform

// Winsock 2.2, started for the first network user and cleaned up after the last.
#include <winsock2.h>

#include "platform/socket_library.h"

namespace kri::platform {

bool StartSocketLibrary() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return false;
    }
    if (data.wVersion != MAKEWORD(2, 2)) {
        WSACleanup();
        return false;
    }
    return true;
}

void StopSocketLibrary() { WSACleanup(); }

}  // namespace kri::platform

// POSIX sockets are ready from process start; there is nothing to start or stop.
#include "platform/socket_library.h"

namespace kri::platform {

bool StartSocketLibrary() { return true; }

void StopSocketLibrary() {}

}  // namespace kri::platform

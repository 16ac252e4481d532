// SendAll: hands a block to a socket piece by piece, as the system takes it, the loop
// that every platform's Send shares.
//
// Thread rules: runs on the thread that uses the socket.
#pragma once

#include <cstddef>

namespace kri::platform {

// Calls sendSome(next, left) until all size bytes are taken; sendSome returns how many
// of them the system took, or 0 or less on a failure. Returns false on the first failure.
template <typename SendSome>
bool SendAll(const void* data, std::size_t size, SendSome sendSome) {
    const auto* next = static_cast<const char*>(data);
    while (size > 0) {
        const auto sent = sendSome(next, size);
        if (sent <= 0) {
            return false;
        }
        next += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace kri::platform

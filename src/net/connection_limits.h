// The time limits of every client connection's waits (connection.h), process-wide: the
// wait for a name lookup, a connect and a TLS handshake, for a server to take more of
// what is sent, and for one reply. The mail threads set them with their own timings
// (tests and tools set less).
//
// Thread rules: every function may be called from any thread.
#pragma once

#include <cstdint>

namespace kri {

struct ConnectionLimits {
    std::uint32_t connectMs = 30000;  // the longest name lookup, connect and TLS handshake
    std::uint32_t sendMs = 60000;     // the longest a server may take nothing we send
    std::uint32_t replyMs = 60000;    // the longest wait for one server reply
};

ConnectionLimits CurrentConnectionLimits();
void SetConnectionLimits(const ConnectionLimits& limits);

}  // namespace kri

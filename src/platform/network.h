// TCP client calls for the mail and HTTP connections: IPv4 name lookup, connect, send,
// a bounded wait for incoming bytes, receive and close, and the local host's name.
// Addresses are IPv4 numbers with the first byte of the dotted form most significant
// (127.0.0.1 is 0x7F000001); ports are plain numbers. Nothing here throws; failures are
// results.
//
// Thread rules: every function may be called from any thread. A socket is used by one
// thread at a time. Every call after the three NetworkStart... ones requires the network
// to be started (a NetworkStart whose NetworkStop has not come yet); the start is
// counted, so threads that start and stop it independently never pull it from under
// each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system_handle.h"

namespace kri::platform {

// A connected socket, or none.
using SocketHandle = SystemHandle<struct SocketTag>;

enum class WaitResult { kReady, kTimeout, kError };

// Adds one user of the network, starting the socket library for the first one.
// Returns false (and adds no user) when the library cannot be started.
bool NetworkStart();

// Removes one user; the last one stops the socket library. Unmatched calls are ignored.
void NetworkStop();

// Whether at least one user holds the network started.
bool NetworkStarted();

// Resolves host, a name or dotted IPv4 text, to its first IPv4 address.
// Returns false for a null or empty host and for a name without an IPv4 address.
bool LookupIPv4(const char* host, std::uint32_t& address);

// Opens a TCP connection to address:port. Returns an invalid handle on failure.
SocketHandle TcpConnect(std::uint32_t address, std::uint16_t port);

// Sends all size bytes, piece by piece as the system takes them. Never raises SIGPIPE.
// Returns true when every byte was handed to the system, false on the first failure
// (the peer closed, a reset, an invalid socket).
bool Send(SocketHandle socket, const void* data, std::size_t size);

// Waits until the socket has bytes to read, the peer closed or failed (kReady: Receive
// tells which), or timeoutMs milliseconds passed (kTimeout). kError for an invalid
// socket or a failed wait. REQUIRES: timeoutMs >= 0.
WaitResult WaitReadable(SocketHandle socket, int timeoutMs);

// Reads at most size bytes into buffer. Returns the count read (blocking until at least
// one arrives), 0 when the peer closed the connection, -1 on an error.
std::ptrdiff_t Receive(SocketHandle socket, void* buffer, std::size_t size);

// Closes the socket and leaves the handle invalid; an invalid handle is ignored.
void Close(SocketHandle& socket);

// Writes the machine's official (canonical) host name, NUL-terminated, into out.
// Returns false when the name cannot be read or resolved or does not fit in size bytes.
bool LocalHostName(char* out, std::size_t size);

}  // namespace kri::platform

// TCP client calls for the mail and HTTP connections: IPv4 name lookup, connect, send,
// receive and close, the local host's name, and the process-wide cut that ends every
// network wait at once. Addresses are IPv4 numbers with the first byte of the dotted
// form most significant (127.0.0.1 is 0x7F000001); ports are plain numbers. Nothing
// here throws; failures are results.
//
// Every call that waits for the network takes its own time limit, so no wait lasts
// longer than its caller allows. CancelNetworkWaits is the cut for unloading: every
// wait under way ends at once with kCancelled, and so does every later call, until
// ResumeNetworkWaits. Sockets are non-blocking; each wait watches the socket together
// with a wake-up handle that the cut signals, so the cut needs no polling slices.
// Dotted IPv4 text is read here and never reaches the resolver; a name lookup runs in
// the system's background resolver and is abandoned at its time limit or the cut
// (resolver.h says what is left behind, and where a system has no such resolver).
//
// Thread rules: every function may be called from any thread. A socket is used by one
// thread at a time. Every call after the NetworkStart... and ...NetworkWaits ones
// requires the network to be started (a NetworkStart whose NetworkStop has not come
// yet); the start is counted, so threads that start and stop it independently never
// pull it from under each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system_handle.h"

namespace kri::platform {

// A connected socket, or none.
using SocketHandle = SystemHandle<struct SocketTag>;

// How a network call ended. kFailed: refused, reset, not found, or an invalid socket.
enum class NetResult { kDone, kFailed, kTimedOut, kCancelled };

// Adds one user of the network, starting the socket library and the wake-up handle for
// the first one. Returns false (and adds no user) when either cannot be made.
bool NetworkStart();

// Removes one user; the last one stops the socket library. Unmatched calls are ignored.
void NetworkStop();

// Whether at least one user holds the network started.
bool NetworkStarted();

// The cut: ends every network wait at once and makes every later network call end
// with kCancelled, until ResumeNetworkWaits. Needs no started network.
void CancelNetworkWaits();
void ResumeNetworkWaits();
bool NetworkWaitsCancelled();

// Whether host is dotted IPv4 text: four decimal numbers 0..255 parted by dots, as
// "10.1.2.3"; then address holds it.
bool ParseDottedIPv4(const char* host, std::uint32_t& address);

// Resolves host, a name or dotted IPv4 text, to its first IPv4 address within timeoutMs.
// kFailed for a null or empty host and for a name without an IPv4 address.
NetResult LookupIPv4(const char* host, int timeoutMs, std::uint32_t& address);

// Opens a TCP connection to address:port within timeoutMs; socket holds it on kDone
// and is invalid otherwise.
NetResult TcpConnect(std::uint32_t address, std::uint16_t port, int timeoutMs,
                     SocketHandle& socket);

// Sends all size bytes, piece by piece as the system takes them. Never raises SIGPIPE.
// kTimedOut when the peer took nothing for stallMs (a peer that stopped reading);
// kFailed when the peer closed or reset the connection or the socket is invalid.
NetResult Send(SocketHandle socket, const void* data, std::size_t size, int stallMs);

// Waits up to timeoutMs for bytes and reads at most size of them into buffer. kDone
// with received > 0 for bytes, with received == 0 when the peer closed the connection.
// A timeoutMs of 0 only takes what has already arrived.
NetResult Receive(SocketHandle socket, void* buffer, std::size_t size, int timeoutMs,
                  std::size_t& received);

// Closes the socket and leaves the handle invalid; an invalid handle is ignored.
void Close(SocketHandle& socket);

// Writes the machine's official (canonical) host name, NUL-terminated, into out,
// looking it up within timeoutMs. kFailed when the name cannot be read or resolved or
// does not fit in size bytes.
NetResult LocalHostName(char* out, std::size_t size, int timeoutMs);

}  // namespace kri::platform

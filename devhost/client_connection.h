// ClientConnection: one accepted TCP connection of quillet-host, with the bytes received
// on it that the request parser has not taken yet and the deadlines of the request it
// waits for. It owns its socket (closed when it is destroyed) and its connection slot.
//
// Thread rules: owned by one thread at a time; the head collector and the request
// threads hand it to each other through their locked queues.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "connection_slots.h"

namespace devhost {

struct SocketNames {
    std::string remoteAddress;
    int remotePort = 0;
    std::string localAddress;
    int localPort = 0;
};

// The numeric addresses and ports of both ends of a connected socket (empty and 0 when
// the system cannot tell).
SocketNames NamesOf(int socket);

struct ClientConnection {
    using Clock = std::chrono::steady_clock;

    ClientConnection(int socket, ConnectionSlots::Slot slot, SocketNames names)
        : socket(socket), names(std::move(names)), slot(std::move(slot)) {}
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // Reads what the socket holds now, without waiting, at most `room` bytes, onto the
    // end of received. The count read (0 when nothing was there), or -1 when the client
    // has closed or the socket failed.
    ssize_t ReceiveWaiting(std::size_t room);

    // Drops the bytes the parser has taken, keeping those of a request sent ahead.
    void DropParsed();

    // Sends a short last answer when the socket takes it at once; never waits.
    void SendFinal(std::string_view answer);

    const int socket;
    const SocketNames names;
    std::string received;     // [parsed, size) not yet taken by the request parser
    std::size_t parsed = 0;
    std::size_t searched = 0; // how far received was searched for the head's end
    std::size_t requestBytes = 0;  // once the head has ended: it and the body collected with it
    bool bodyFromSocket = false;  // the request thread reads (the rest of) the body from the socket
    bool ended = false;            // the client has closed its side, or the socket failed
    Clock::time_point headDeadline;
    Clock::time_point idleDeadline;  // for the first byte of a request
    std::size_t requests = 0;        // served on this connection so far

private:
    ConnectionSlots::Slot slot;
};

}  // namespace devhost

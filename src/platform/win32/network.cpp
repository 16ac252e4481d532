// TCP client sockets over Winsock 2. Sockets are kept from child processes, as on POSIX.
// Waiting uses select, which on Windows has no limit on the socket's number.
#include <winsock2.h>

#include <algorithm>
#include <climits>

#include "platform/clock.h"
#include "platform/network.h"
#include "platform/send_all.h"

namespace kri::platform {
namespace {

SOCKET Native(SocketHandle socket) { return static_cast<SOCKET>(socket.value); }

// The largest count one send or recv takes.
int Chunk(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// Waits for socket to be readable, going on with what is left of the time when select
// returns before it is up. Returns select's count: 1 ready, 0 timed out, SOCKET_ERROR.
int SelectReadable(SOCKET socket, int timeoutMs) {
    const std::int64_t deadline = MonotonicMilliseconds() + timeoutMs;
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket, &readable);
        const std::int64_t left = std::max<std::int64_t>(deadline - MonotonicMilliseconds(), 0);
        timeval wait{static_cast<long>(left / 1000), static_cast<long>(left % 1000 * 1000)};
        const int rc = select(0, &readable, nullptr, nullptr, &wait);
        if (rc != 0 || left == 0) {
            return rc;
        }
    }
}

}  // namespace

SocketHandle TcpConnect(std::uint32_t address, std::uint16_t port) {
    SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
        return SocketHandle{};
    }
    SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        closesocket(socket);
        return SocketHandle{};
    }
    return SocketHandle{static_cast<std::intptr_t>(socket)};
}

bool Send(SocketHandle socket, const void* data, std::size_t size) {
    return SendAll(data, size, [socket](const char* next, std::size_t left) {
        return ::send(Native(socket), next, Chunk(left), 0);
    });
}

WaitResult WaitReadable(SocketHandle socket, int timeoutMs) {
    if (!socket.IsValid()) {
        return WaitResult::kError;
    }
    switch (SelectReadable(Native(socket), timeoutMs)) {
        case 0: return WaitResult::kTimeout;
        case SOCKET_ERROR: return WaitResult::kError;
        default: return WaitResult::kReady;
    }
}

std::ptrdiff_t Receive(SocketHandle socket, void* buffer, std::size_t size) {
    const int got = ::recv(Native(socket), static_cast<char*>(buffer), Chunk(size), 0);
    return got == SOCKET_ERROR ? -1 : got;
}

void Close(SocketHandle& socket) {
    if (socket.IsValid()) {
        closesocket(Native(socket));
        socket = SocketHandle{};
    }
}

}  // namespace kri::platform

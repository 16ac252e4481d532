// TCP client sockets over POSIX. Sockets are non-blocking and close-on-exec (a host that
// starts child processes never hands them our connections). Every wait is one poll of
// the socket and the cut's wake-up handle, which, unlike select, has no limit on the
// descriptor number (a busy server easily passes 1024).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/deadline.h"
#include "platform/network.h"
#include "platform/network_wake.h"

namespace kri::platform {
namespace {

int Descriptor(SocketHandle socket) { return static_cast<int>(socket.value); }

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Waits until fd shows one of events (or an error or hang-up, which the next call on it
// reports), the cut, or the deadline.
NetResult WaitFor(int fd, short events, std::int64_t deadline) {
    for (;;) {
        if (NetworkWaitsCancelled()) return NetResult::kCancelled;
        pollfd entries[2] = {{fd, events, 0}, {static_cast<int>(WakeHandle()), POLLIN, 0}};
        const int left = MillisecondsLeft(deadline);
        const int rc = poll(entries, 2, left);
        if (rc < 0 && errno != EINTR) return NetResult::kFailed;
        if (rc < 0) continue;
        if (entries[1].revents != 0) return NetResult::kCancelled;
        if ((entries[0].revents & POLLNVAL) != 0) return NetResult::kFailed;
        if (entries[0].revents != 0) return NetResult::kDone;
        if (left == 0) return NetResult::kTimedOut;
    }
}

// A connect under way settles as a blocking one would: connected, refused or failed.
NetResult FinishConnect(int fd, std::int64_t deadline) {
    const NetResult ready = WaitFor(fd, POLLOUT, deadline);
    if (ready != NetResult::kDone) return ready;
    int error = 0;
    socklen_t length = sizeof error;
    const bool connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    return connected ? NetResult::kDone : NetResult::kFailed;
}

}  // namespace

NetResult TcpConnect(std::uint32_t address, std::uint16_t port, int timeoutMs,
                     SocketHandle& socket) {
    socket = SocketHandle{};
    if (NetworkWaitsCancelled()) return NetResult::kCancelled;
    const std::int64_t deadline = DeadlineAfter(timeoutMs);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return NetResult::kFailed;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    NetResult result = NetResult::kDone;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0)
        result = errno == EINPROGRESS || errno == EINTR ? FinishConnect(fd, deadline)
                                                        : NetResult::kFailed;
    if (result != NetResult::kDone) {
        ::close(fd);
        return result;
    }
    socket = SocketHandle{fd};
    return NetResult::kDone;
}

NetResult Send(SocketHandle socket, const void* data, std::size_t size, int stallMs) {
    if (!socket.IsValid()) return NetResult::kFailed;
    const auto* next = static_cast<const char*>(data);
    while (size > 0) {
        if (NetworkWaitsCancelled()) return NetResult::kCancelled;
        const ssize_t sent = ::send(Descriptor(socket), next, size, MSG_NOSIGNAL);
        if (sent > 0) {
            next += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent == 0 || !WouldBlock(errno)) return NetResult::kFailed;
        const NetResult ready = WaitFor(Descriptor(socket), POLLOUT, DeadlineAfter(stallMs));
        if (ready != NetResult::kDone) return ready;
    }
    return NetResult::kDone;
}

NetResult Receive(SocketHandle socket, void* buffer, std::size_t size, int timeoutMs,
                  std::size_t& received) {
    received = 0;
    if (!socket.IsValid()) return NetResult::kFailed;
    const std::int64_t deadline = DeadlineAfter(timeoutMs);
    for (;;) {
        if (NetworkWaitsCancelled()) return NetResult::kCancelled;
        const ssize_t got = ::recv(Descriptor(socket), buffer, size, 0);
        if (got >= 0) {
            received = static_cast<std::size_t>(got);
            return NetResult::kDone;
        }
        if (errno == EINTR) continue;
        if (!WouldBlock(errno)) return NetResult::kFailed;
        const NetResult ready = WaitFor(Descriptor(socket), POLLIN, deadline);
        if (ready != NetResult::kDone) return ready;
    }
}

void Close(SocketHandle& socket) {
    if (socket.IsValid()) {
        ::close(Descriptor(socket));
        socket = SocketHandle{};
    }
}

}  // namespace kri::platform

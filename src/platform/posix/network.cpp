// TCP client sockets over POSIX. Sockets are made close-on-exec, so a host that starts
// child processes never hands them our connections. Waiting uses poll, which, unlike
// select, has no limit on the descriptor number (a busy server easily passes 1024).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/network.h"
#include "platform/send_all.h"

namespace kri::platform {
namespace {

int Descriptor(SocketHandle socket) { return static_cast<int>(socket.value); }

// Polls one descriptor for events, going on after an interrupting signal with what is
// left of the time. Returns poll's revents, 0 on a time-out, -1 on an error.
int PollFor(int fd, short events, int timeoutMs) {
    const std::int64_t deadline = MonotonicMilliseconds() + timeoutMs;
    for (;;) {
        pollfd entry{fd, events, 0};
        int left = static_cast<int>(deadline - MonotonicMilliseconds());
        int rc = poll(&entry, 1, left > 0 ? left : 0);
        if (rc > 0) {
            return entry.revents;
        }
        if (rc == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

// A connect interrupted by a signal goes on in the background; wait for its outcome,
// which the system settles as a blocking connect would (connected, refused, timed out).
bool FinishInterruptedConnect(int fd) {
    constexpr int kUntilSettled = -1;
    for (;;) {
        pollfd entry{fd, POLLOUT, 0};
        int rc = poll(&entry, 1, kUntilSettled);
        if (rc > 0) {
            break;
        }
        if (rc < 0 && errno != EINTR) {
            return false;
        }
    }
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

}  // namespace

SocketHandle TcpConnect(std::uint32_t address, std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SocketHandle{};
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    bool connected = rc == 0 || (errno == EINTR && FinishInterruptedConnect(fd));
    if (!connected) {
        ::close(fd);
        return SocketHandle{};
    }
    return SocketHandle{fd};
}

bool Send(SocketHandle socket, const void* data, std::size_t size) {
    return SendAll(data, size, [socket](const char* next, std::size_t left) {
        ssize_t sent;
        do {
            sent = ::send(Descriptor(socket), next, left, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    });
}

WaitResult WaitReadable(SocketHandle socket, int timeoutMs) {
    if (!socket.IsValid()) {
        return WaitResult::kError;
    }
    int events = PollFor(Descriptor(socket), POLLIN, timeoutMs);
    if (events == 0) {
        return WaitResult::kTimeout;
    }
    if (events < 0 || (events & POLLNVAL) != 0) {
        return WaitResult::kError;
    }
    return WaitResult::kReady;
}

std::ptrdiff_t Receive(SocketHandle socket, void* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = ::recv(Descriptor(socket), buffer, size, 0);
        if (got >= 0 || errno != EINTR) {
            return got < 0 ? -1 : got;
        }
    }
}

void Close(SocketHandle& socket) {
    if (socket.IsValid()) {
        ::close(Descriptor(socket));
        socket = SocketHandle{};
    }
}

}  // namespace kri::platform

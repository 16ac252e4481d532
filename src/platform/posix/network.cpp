// TCP client sockets over POSIX. Sockets are made close-on-exec, so a host that starts
// child processes never hands them our connections. Waiting uses poll, which, unlike
// select, has no limit on the descriptor number (a busy server easily passes 1024).
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/network.h"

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

// The IPv4 addresses of name, or null; flags are getaddrinfo's. The caller frees the
// list with freeaddrinfo.
addrinfo* ResolveIPv4(const char* name, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    return getaddrinfo(name, nullptr, &hints, &found) == 0 ? found : nullptr;
}

}  // namespace

bool LookupIPv4(const char* host, std::uint32_t& address) {
    if (host == nullptr || *host == '\0') {
        return false;
    }
    addrinfo* found = ResolveIPv4(host, 0);
    if (found == nullptr) {
        return false;
    }
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address = ntohl(ipv4->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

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
    const auto* next = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t sent = ::send(Descriptor(socket), next, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        next += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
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

bool LocalHostName(char* out, std::size_t size) {
    char name[256];
    if (out == nullptr || size == 0 || gethostname(name, sizeof name) != 0) {
        return false;
    }
    name[sizeof name - 1] = '\0';
    addrinfo* found = ResolveIPv4(name, AI_CANONNAME);
    if (found == nullptr) {
        return false;
    }
    const char* official = found->ai_canonname != nullptr ? found->ai_canonname : name;
    std::size_t length = std::strlen(official);
    bool fits = length < size;
    if (fits) {
        std::memcpy(out, official, length + 1);
    }
    freeaddrinfo(found);
    return fits;
}

}  // namespace kri::platform

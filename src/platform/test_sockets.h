// The socket calls of the tests' own peers (the loopback servers that stand in for SMTP
// and HTTP servers), under one set of names on POSIX and Windows. Test support only: the
// module's own sockets go through network.h.
//
// Thread rules: as the system's socket calls; a SocketLibrary belongs to one owner.
#pragma once

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace kri::platform::test_sockets {

#if defined(_WIN32)
using Socket = SOCKET;
inline constexpr Socket kNoSocket = INVALID_SOCKET;
inline void CloseSocket(Socket socket) { closesocket(socket); }
inline constexpr int kSendFlags = 0;
inline void MakeNonBlocking(Socket socket) {
    u_long on = 1;
    ioctlsocket(socket, FIONBIO, &on);
}
#else
using Socket = int;
inline constexpr Socket kNoSocket = -1;
inline void CloseSocket(Socket socket) { ::close(socket); }
inline constexpr int kSendFlags = MSG_NOSIGNAL;
inline void MakeNonBlocking(Socket socket) {
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
}
#endif

// Keeps the socket library started while it lives: Winsock on Windows, where nothing
// works without it; nothing to do on POSIX. Counted by the system, so it never stops
// the library under another user.
class SocketLibrary {
 public:
    SocketLibrary();
    ~SocketLibrary();
    SocketLibrary(const SocketLibrary&) = delete;
    SocketLibrary& operator=(const SocketLibrary&) = delete;

 private:
    bool started_ = false;
};

#if defined(_WIN32)
inline SocketLibrary::SocketLibrary() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}
inline SocketLibrary::~SocketLibrary() {
    if (started_) WSACleanup();
}
#else
inline SocketLibrary::SocketLibrary() : started_(true) {}
inline SocketLibrary::~SocketLibrary() = default;
#endif

// A socket listening on 127.0.0.1 at a port of the system's choice, written to port;
// kNoSocket when none could be made.
inline Socket ListenOnLoopback(int backlog, std::uint16_t& port) {
    Socket listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener == kNoSocket) return kNoSocket;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, backlog) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseSocket(listener);
        return kNoSocket;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// Begins a connect to 127.0.0.1:port without waiting for it; the socket, or kNoSocket.
inline Socket StartConnect(std::uint16_t port) {
    Socket client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (client == kNoSocket) return kNoSocket;
    MakeNonBlocking(client);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return client;
}

// Whether socket has bytes to read, a closed peer or a connection to accept within
// timeoutMs.
inline bool WaitReadable(Socket socket, int timeoutMs) {
    fd_set waiting;
    FD_ZERO(&waiting);
    FD_SET(socket, &waiting);
    timeval limit{timeoutMs / 1000, timeoutMs % 1000 * 1000};
    return select(static_cast<int>(socket) + 1, &waiting, nullptr, nullptr, &limit) == 1;
}

// Whether a connect under way on socket settled (connected or failed) within timeoutMs.
inline bool WaitWritable(Socket socket, int timeoutMs) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    timeval limit{timeoutMs / 1000, timeoutMs % 1000 * 1000};
    return select(static_cast<int>(socket) + 1, nullptr, &writable, &failed, &limit) > 0;
}

inline int Chunk(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

// One send or receive: the count moved, 0 when the peer closed (receive), -1 on an error.
inline int SendSome(Socket socket, const char* bytes, std::size_t size) {
    return static_cast<int>(::send(socket, bytes, Chunk(size), kSendFlags));
}
inline int ReceiveSome(Socket socket, char* bytes, std::size_t size) {
    return static_cast<int>(::recv(socket, bytes, Chunk(size), 0));
}

}  // namespace kri::platform::test_sockets

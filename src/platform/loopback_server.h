// LoopbackServer: a listening TCP socket on 127.0.0.1 with a port of the system's
// choice, the peer that the client calls of network.h talk to in tests. It uses only the
// socket calls POSIX and Winsock share; on Windows it keeps Winsock started for itself,
// apart from the module's own count of network users. For the tests of this folder only.
//
// Thread rules: owned by one test; Read and Write may run on another thread than the
// client's calls.
#pragma once

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string>

namespace kri::platform {

inline constexpr std::uint32_t kLoopback = 0x7F000001;

class LoopbackServer {
 public:
#if defined(_WIN32)
    using Socket = SOCKET;
    static constexpr Socket kNoSocket = INVALID_SOCKET;
    static void CloseSocket(Socket socket) { closesocket(socket); }
#else
    using Socket = int;
    static constexpr Socket kNoSocket = -1;
    static void CloseSocket(Socket socket) { ::close(socket); }
#endif

    LoopbackServer() {
#if defined(_WIN32)
        WSADATA data;
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
#endif
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(kLoopback);
        socklen_t length = sizeof address;
        if (listener_ != kNoSocket &&
            bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            listen(listener_, 4) == 0 &&
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~LoopbackServer() {
        ClosePeer();
        if (listener_ != kNoSocket) CloseSocket(listener_);
#if defined(_WIN32)
        if (started_) WSACleanup();
#endif
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // 0 when no listening socket could be made.
    std::uint16_t Port() const { return port_; }

    // Takes the waiting connection; false when none arrives within a few seconds.
    bool Accept() {
        fd_set waiting;
        FD_ZERO(&waiting);
        FD_SET(listener_, &waiting);
        timeval limit{5, 0};
        if (select(static_cast<int>(listener_) + 1, &waiting, nullptr, nullptr, &limit) != 1)
            return false;
        peer_ = ::accept(listener_, nullptr, nullptr);
        return peer_ != kNoSocket;
    }

    // Sends all of text; false when the connection refused some of it.
    bool Write(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const int sent = static_cast<int>(::send(peer_, text.data() + done,
                                                     static_cast<int>(text.size() - done), 0));
            if (sent <= 0) return false;
            done += static_cast<std::size_t>(sent);
        }
        return true;
    }

    // Reads until count bytes arrived or the client closed.
    std::string Read(std::size_t count) {
        std::string got;
        char block[4096];
        while (got.size() < count) {
            const int wanted = static_cast<int>(std::min(sizeof block, count - got.size()));
            const int n = static_cast<int>(::recv(peer_, block, wanted, 0));
            if (n <= 0) break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }

    void ClosePeer() {
        if (peer_ != kNoSocket) CloseSocket(peer_);
        peer_ = kNoSocket;
    }

 private:
#if defined(_WIN32)
    bool started_ = false;
#endif
    Socket listener_ = kNoSocket;
    Socket peer_ = kNoSocket;
    std::uint16_t port_ = 0;
};

}  // namespace kri::platform

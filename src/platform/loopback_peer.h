// LoopbackPeer: a listening TCP socket on 127.0.0.1 with a port of the system's
// choice, the peer that the client calls of network.h and the connections of net/ talk
// to in tests. The test drives it step by step: it accepts, writes and reads only when
// told (tests/support/threaded_server.h is the module tests' server that answers on a
// thread of its own). It keeps the socket library started for itself, apart from the
// module's own count of network users. For the unit tests of this folder and of net/.
//
// Thread rules: owned by one test; Read and Write may run on another thread than the
// client's calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/test_sockets.h"

namespace kri::platform {

inline constexpr std::uint32_t kLoopback = 0x7F000001;

class LoopbackPeer {
 public:
    LoopbackPeer() : listener_(test_sockets::ListenOnLoopback(4, port_)) {}
    ~LoopbackPeer() {
        ClosePeer();
        if (listener_ != test_sockets::kNoSocket) test_sockets::CloseSocket(listener_);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    // 0 when no listening socket could be made.
    std::uint16_t Port() const { return port_; }

    // Takes the waiting connection; false when none arrives within a few seconds.
    bool Accept() {
        if (!test_sockets::WaitReadable(listener_, 5000)) return false;
        peer_ = ::accept(listener_, nullptr, nullptr);
        return peer_ != test_sockets::kNoSocket;
    }

    // Sends all of text; false when the connection refused some of it.
    bool Write(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const int sent = test_sockets::SendSome(peer_, text.data() + done, text.size() - done);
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
            const int n =
                test_sockets::ReceiveSome(peer_, block, std::min(sizeof block, count - got.size()));
            if (n <= 0) break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }

    void ClosePeer() {
        if (peer_ != test_sockets::kNoSocket) test_sockets::CloseSocket(peer_);
        peer_ = test_sockets::kNoSocket;
    }

 private:
    test_sockets::SocketLibrary library_;  // first: started before the sockets, stopped after
    std::uint16_t port_ = 0;
    test_sockets::Socket listener_;
    test_sockets::Socket peer_ = test_sockets::kNoSocket;
};

// A listening socket on 127.0.0.1 that never accepts, its queue of waiting connections
// full, so that a new connect to it is never answered (the system drops its handshake):
// a server that has stopped taking connections.
class UnansweredServer {
 public:
    // Connects fillers until one stays unanswered: the queue is full from then on.
    UnansweredServer() : listener_(test_sockets::ListenOnLoopback(0, port_)) {
        while (fillers_.size() < kMaxFillers && listener_ != test_sockets::kNoSocket) {
            const test_sockets::Socket filler = test_sockets::StartConnect(port_);
            if (filler == test_sockets::kNoSocket) break;
            fillers_.push_back(filler);
            if (!test_sockets::WaitWritable(filler, 300)) {
                full_ = true;
                break;
            }
        }
    }
    ~UnansweredServer() {
        for (test_sockets::Socket filler : fillers_) test_sockets::CloseSocket(filler);
        if (listener_ != test_sockets::kNoSocket) test_sockets::CloseSocket(listener_);
    }
    UnansweredServer(const UnansweredServer&) = delete;
    UnansweredServer& operator=(const UnansweredServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // Whether a connect is left unanswered (false when the system answers them all).
    bool Full() const { return full_; }

 private:
    static constexpr std::size_t kMaxFillers = 16;
    test_sockets::SocketLibrary library_;
    std::uint16_t port_ = 0;
    test_sockets::Socket listener_;
    std::vector<test_sockets::Socket> fillers_;
    bool full_ = false;
};

}  // namespace kri::platform

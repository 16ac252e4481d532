// SilentServer: a TCP server on 127.0.0.1 and a free port that accepts every connection
// and never sends a byte, as a mail server that stalls does. It keeps each connection
// open until it is destroyed and counts them, so a test sees how many a client holds.
//
// Thread rules: construct and destroy on the test's thread; Connections may be read from
// any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/test_sockets.h"

namespace kri::test {

class SilentServer {
 public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // "127.0.0.1:port".
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The connections accepted so far.
    std::uint32_t Connections() const { return accepted_; }

 private:
    void AcceptLoop();

    platform::test_sockets::SocketLibrary library_;
    platform::test_sockets::Socket listener_ = platform::test_sockets::kNoSocket;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint32_t> accepted_{0};
    std::vector<platform::test_sockets::Socket> held_;  // the accepting thread's alone
    std::thread thread_;
};

}  // namespace kri::test

#include "support/silent_server.h"

#include <gtest/gtest.h>

namespace kri::test {
namespace {

using namespace platform::test_sockets;

// Room for every connection a test makes at once: a full backlog would leave a
// client's connect waiting instead of connected.
constexpr int kBacklog = 512;
constexpr int kAcceptPollMs = 20;

}  // namespace

SilentServer::SilentServer() {
    listener_ = ListenOnLoopback(kBacklog, port_);
    if (listener_ == kNoSocket) {
        ADD_FAILURE() << "silent server: cannot listen";
        return;
    }
    thread_ = std::thread(&SilentServer::AcceptLoop, this);
}

SilentServer::~SilentServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    for (Socket socket : held_) CloseSocket(socket);
    if (listener_ != kNoSocket) CloseSocket(listener_);
}

void SilentServer::AcceptLoop() {
    while (!stopping_) {
        if (!WaitReadable(listener_, kAcceptPollMs)) continue;
        const Socket socket = accept(listener_, nullptr, nullptr);
        if (socket == kNoSocket) continue;
        held_.push_back(socket);
        ++accepted_;
    }
}

}  // namespace kri::test

#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kri::test {
namespace {

constexpr int kAcceptPollMs = 50;
constexpr int kReadTimeoutMs = 10000;

}  // namespace

LoopbackServer::LoopbackServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "loopback server: cannot listen";
        return;
    }
    port_ = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer() {
    Stop();
    if (listener_ >= 0) close(listener_);
}

std::string LoopbackServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

void LoopbackServer::Start() {
    if (port_ != 0) thread_ = std::thread(&LoopbackServer::AcceptLoop, this);
}

void LoopbackServer::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::AcceptLoop() {
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        if (poll(&ready, 1, kAcceptPollMs) <= 0) continue;
        const int socket = accept(listener_, nullptr, nullptr);
        if (socket < 0) continue;
        Connection connection(socket);
        Serve(connection);
        close(socket);
    }
}

bool LoopbackServer::Connection::Fill() {
    pollfd ready{socket_, POLLIN, 0};
    if (poll(&ready, 1, kReadTimeoutMs) <= 0) return false;
    char bytes[4096];
    const ssize_t n = recv(socket_, bytes, sizeof bytes, 0);
    if (n <= 0) return false;
    pending_.append(bytes, std::size_t(n));
    return true;
}

bool LoopbackServer::Connection::ReadLine(std::string& line) {
    std::size_t end;
    while ((end = pending_.find("\r\n")) == std::string::npos) {
        if (!Fill()) return false;
    }
    line = pending_.substr(0, end);
    pending_.erase(0, end + 2);
    return true;
}

bool LoopbackServer::Connection::Read(std::size_t n, std::string& bytes) {
    while (pending_.size() < n) {
        if (!Fill()) return false;
    }
    bytes = pending_.substr(0, n);
    pending_.erase(0, n);
    return true;
}

void LoopbackServer::Connection::Write(const std::string& text) {
    send(socket_, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace kri::test

/*
 * Runs one background thread that polls the listener, accepts a connection, hands it to the
 * subclass's Serve and closes it before accepting the next. Stop sets a flag that the loop reads
 * between connections, then joins, so it waits for a Serve in progress. A connection buffers what
 * it receives, and ReadLine and Read both take from the front of that buffer, so they can be
 * mixed.
 */
#include "support/threaded_server.h"

#include <gtest/gtest.h>

namespace kri::test {
namespace {

using namespace platform::test_sockets;

constexpr int kAcceptPollMs = 50;
constexpr int kReadTimeoutMs = 10000;

}  // namespace

ThreadedServer::ThreadedServer() {
    listener_ = ListenOnLoopback(16, port_);
    if (listener_ == kNoSocket) ADD_FAILURE() << "loopback server: cannot listen";
}

ThreadedServer::~ThreadedServer() {
    // The subclass part is already destroyed here, which is why a subclass stops the thread
    // itself; a second Stop finds nothing to join.
    Stop();
    if (listener_ != kNoSocket) CloseSocket(listener_);
}

std::string ThreadedServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

void ThreadedServer::Start() {
    if (port_ != 0) thread_ = std::thread(&ThreadedServer::AcceptLoop, this);
}

void ThreadedServer::Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

void ThreadedServer::AcceptLoop() {
    while (!stopping_) {
        if (!WaitReadable(listener_, kAcceptPollMs)) continue;
        const Socket socket = accept(listener_, nullptr, nullptr);
        if (socket == kNoSocket) continue;
        Connection connection(socket);
        Serve(connection);
        CloseSocket(socket);
    }
}

bool ThreadedServer::Connection::Fill() {
    if (!WaitReadable(socket_, kReadTimeoutMs)) return false;
    char bytes[4096];
    const int n = ReceiveSome(socket_, bytes, sizeof bytes);
    if (n <= 0) return false;
    pending_.append(bytes, std::size_t(n));
    return true;
}

bool ThreadedServer::Connection::ReadLine(std::string& line) {
    std::size_t end;
    // Searching the whole buffer also finds a CR LF split over two receives. From "HELO a\r\nMAIL"
    // the line is "HELO a" and "MAIL" stays for the next read.
    while ((end = pending_.find("\r\n")) == std::string::npos) {
        if (!Fill()) return false;
    }
    line = pending_.substr(0, end);
    pending_.erase(0, end + 2);
    return true;
}

bool ThreadedServer::Connection::Read(std::size_t n, std::string& bytes) {
    while (pending_.size() < n) {
        if (!Fill()) return false;
    }
    bytes = pending_.substr(0, n);
    pending_.erase(0, n);
    return true;
}

void ThreadedServer::Connection::Write(const std::string& text) {
    SendSome(socket_, text.data(), text.size());
}

}  // namespace kri::test

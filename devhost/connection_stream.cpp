/*
 * Serves the parser from the bytes already received and goes to the socket once they are used up.
 * Each socket access first passes WaitFor, which bounds a single wait as well as the whole
 * exchange, and then uses a call that cannot block.
 */
#include "connection_stream.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace devhost {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;

}  // namespace

ConnectionStream::ConnectionStream(ClientConnection& connection, const ConnectionLimits& limits)
    : connection_(connection), limits_(limits), readDeadline_(Clock::now() + limits.exchange) {}

bool ConnectionStream::WaitFor(short events, Clock::time_point deadline) const {
    // With 12 s left and a socketWait of 5 s it waits 5 s, with 3 s left it waits 3 s. Less than a
    // millisecond left rounds down to 0 and fails.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    left = std::min(left, limits_.socketWait);
    if (left.count() <= 0) return false;
    pollfd waited{connection_.socket, events, 0};
    int ready = ::poll(&waited, 1, static_cast<int>(left.count()));
    // A hang-up or error counts as ready, so the recv or send that follows reports it.
    return ready > 0 && (waited.revents & (events | POLLHUP | POLLERR)) != 0;
}

bool ConnectionStream::is_readable() const {
    return connection_.parsed < connection_.received.size() || WaitFor(POLLIN, readDeadline_);
}

bool ConnectionStream::is_writable() const {
    // The clock starts at the first check for writing, not at construction, so time spent reading
    // the body or in a handler does not shorten the sending.
    if (writeDeadline_ == Clock::time_point{}) writeDeadline_ = Clock::now() + limits_.exchange;
    return WaitFor(POLLOUT, writeDeadline_);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    ClientConnection& c = connection_;
    if (c.parsed == c.received.size()) {
        if (!WaitFor(POLLIN, readDeadline_)) return -1;
        // All bytes held are parsed by now, so the buffer can be refilled from its start.
        c.received.clear();
        c.parsed = 0;
        c.received.resize(kReadChunk);
        ssize_t count = recv(c.socket, c.received.data(), kReadChunk, MSG_DONTWAIT);
        c.received.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        if (count <= 0) return count;
    }
    // With 160 bytes held and 100 parsed, a read of 4096 returns 60; the caller reads again for
    // more.
    std::size_t count = std::min(size, c.received.size() - c.parsed);
    std::memcpy(ptr, c.received.data() + c.parsed, count);
    c.parsed += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    // The socket was writable, so some of the bytes go at once; the caller sends the rest.
    return send(connection_.socket, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.names.remoteAddress;
    port = connection_.names.remotePort;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.names.localAddress;
    port = connection_.names.localPort;
}

}  // namespace devhost

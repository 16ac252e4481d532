// ConnectionStream: the httplib::Stream a request thread serves one request of a
// ClientConnection through. Reads come first from the bytes the head collector received
// (the whole head, and a small body), then from the socket; the rest of a body must
// arrive, and the answer must leave, each within the exchange bound of ConnectionLimits,
// so a client that reads or writes slowly holds a request thread for a bounded time.
//
// Thread rules: used by the one request thread that owns the connection.
#pragma once

#include <httplib.h>

#include "client_connection.h"
#include "connection_limits.h"

namespace devhost {

class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(ClientConnection& connection, const ConnectionLimits& limits);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return connection_.socket; }

private:
    using Clock = ClientConnection::Clock;

    // Waits until the socket is ready for events, at most one socket wait and never past
    // deadline; false when it did not become ready.
    bool WaitFor(short events, Clock::time_point deadline) const;

    ClientConnection& connection_;
    const ConnectionLimits& limits_;
    const Clock::time_point readDeadline_;
    mutable Clock::time_point writeDeadline_{};  // set by the first write
};

}  // namespace devhost

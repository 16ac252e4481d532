// BoundedServer: cpp-httplib's server with connections handled within ConnectionLimits.
// cpp-httplib gives each connection a pool thread from accept to close, with a time-out
// per read only: a client that sends a header line every few seconds keeps its thread
// for ever, and a few dozen such clients stall every other one. Here the accept loop only
// hands the socket on; the HeadCollector waits for whole request heads on one thread, and
// a pool of request threads serves complete requests through cpp-httplib's own request
// parser, routing and answer writing (process_request), then gives kept-alive connections
// back to the collector. A request whose body is too large to collect (or chunked) is
// read from the socket by its request thread within the exchange bound; such uploads
// take at most half of the request threads, so clients that trickle bodies cannot stall
// the requests that arrived whole. Beyond its slots (ConnectionSlots) a connection is
// answered 503 and closed at once.
//
// Thread rules: Serve runs on the calling thread until stop() (from any thread); the
// handlers run on the request threads, several at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

#include "client_connection.h"
#include "connection_limits.h"
#include "connection_slots.h"
#include "head_collector.h"

namespace devhost {

class BoundedServer : public httplib::Server {
public:
    BoundedServer(std::size_t requestThreads, ConnectionLimits limits = {});
    ~BoundedServer() override;

    // Serves on the bound socket until stop(); then closes every connection, once the
    // requests being served have been answered. False when the threads could not start.
    bool Serve();

private:
    bool process_and_close_socket(socket_t socket) override;

    void RequestThread();
    // Serves one request of the connection; gives it back to the collector when it stays open.
    void ServeRequest(std::unique_ptr<ClientConnection> connection);
    void Queue(std::unique_ptr<ClientConnection> connection);
    // The next connection a request thread may serve now (under mutex_), uploads counted.
    std::unique_ptr<ClientConnection> TakeQueued();
    bool CanTake() const;
    void StopThreads();

    const ConnectionLimits limits_;
    const std::size_t requestThreads_;
    const std::size_t
        uploadThreads_;  // the most request threads reading bodies from sockets at once
    ConnectionSlots slots_;
    HeadCollector collector_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::unique_ptr<ClientConnection>>
        requests_;  // heads complete, waiting for a thread
    std::deque<std::unique_ptr<ClientConnection>> uploads_;   // the same, with a body still to read
    std::size_t uploading_ = 0;                               // request threads reading one now
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

}  // namespace devhost

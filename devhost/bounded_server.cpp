/*
 * Moves each accepted socket through a slot check, the collector and a queue to a request thread,
 * which serves one request and either closes the connection or returns it to the collector. A
 * connection has one owner at a time, passed on as a unique_ptr, so dropping the pointer closes
 * the socket and frees its slot. mutex_ guards both queues and uploading_. Serve starts the
 * collector and the threads before it listens; StopThreads ends them in the opposite direction of
 * the flow.
 */
#include "bounded_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <system_error>

#include "connection_stream.h"

namespace devhost {

namespace {

constexpr std::string_view kBusy =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 1\r\nContent-Length: "
    "0\r\n\r\n";

// Runs each task at once, on the accepting thread: accepting hands a socket on and
// never waits.
class InlineTasks : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
};

}  // namespace

// Half the threads, rounded down, may read uploads: 5 gives 2, and 1 still gives 1, so that
// uploads get served at all. slots_ is declared before collector_ and the queues, and so outlives
// any connection they still hold.
BoundedServer::BoundedServer(std::size_t requestThreads, ConnectionLimits limits)
    : limits_(limits),
      requestThreads_(requestThreads),
      uploadThreads_(requestThreads > 1 ? requestThreads / 2 : 1),
      slots_(limits_.connections, limits_.connectionsPerAddress),
      collector_(limits_, [this](std::unique_ptr<ClientConnection> connection) {
          Queue(std::move(connection));
      }) {
    new_task_queue = [] { return new InlineTasks; };
}

BoundedServer::~BoundedServer() { StopThreads(); }

bool BoundedServer::Serve() {
    bool started = collector_.Start();
    try {
        for (std::size_t i = 0; started && i < requestThreads_; ++i) {
            threads_.emplace_back(&BoundedServer::RequestThread, this);
        }
    } catch (const std::system_error&) {
        // The threads made so far stay in threads_, and StopThreads joins them.
        started = false;
    }
    if (started) started = listen_after_bind();
    // stopping_ stays set from here on, so one object serves only once.
    StopThreads();
    return started;
}

bool BoundedServer::process_and_close_socket(socket_t socket) {
    SocketNames names = NamesOf(socket);
    std::optional<ConnectionSlots::Slot> slot = slots_.Take(names.remoteAddress);
    // When the server is stopping, a slot just taken goes back as this function returns.
    if (!slot || stopping_) {
        // This runs on the accepting thread: the send may not wait, nor raise SIGPIPE if the
        // client has gone.
        send(socket, kBusy.data(), kBusy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        shutdown(socket, SHUT_RDWR);
        close(socket);
        return false;
    }
    int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    collector_.Add(std::make_unique<ClientConnection>(socket, std::move(*slot), std::move(names)));
    return true;
}

void BoundedServer::Queue(std::unique_ptr<ClientConnection> connection) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        (connection->bodyFromSocket ? uploads_ : requests_).push_back(std::move(connection));
    }
    queued_.notify_one();
}

bool BoundedServer::CanTake() const {
    return !requests_.empty() || (!uploads_.empty() && uploading_ < uploadThreads_);
}

std::unique_ptr<ClientConnection> BoundedServer::TakeQueued() {
    // An upload goes first while its share lasts. Otherwise requests_ is read unchecked, so
    // CanTake must have held under the same lock.
    const bool upload = !uploads_.empty() && uploading_ < uploadThreads_;
    auto& queue = upload ? uploads_ : requests_;
    std::unique_ptr<ClientConnection> connection = std::move(queue.front());
    queue.pop_front();
    if (upload) ++uploading_;
    return connection;
}

void BoundedServer::RequestThread() {
    for (;;) {
        std::unique_ptr<ClientConnection> connection;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || CanTake(); });
            if (stopping_) return;
            connection = TakeQueued();
        }
        // Read before the move: afterwards the connection may be destroyed, or back with the
        // collector and its flag reset.
        const bool upload = connection->bodyFromSocket;
        ServeRequest(std::move(connection));
        if (upload) {
            std::lock_guard<std::mutex> lock(mutex_);
            // No notify is needed, as this thread checks the queues again itself before it waits.
            --uploading_;
        }
    }
}

void BoundedServer::ServeRequest(std::unique_ptr<ClientConnection> connection) {
    // With keep_alive_max_count_ at 100, the request that finds 99 served before it is the last.
    const bool last = connection->requests + 1 >= keep_alive_max_count_ || stopping_;
    bool closed = false;
    bool answered = false;
    try {
        ConnectionStream stream(*connection, limits_);
        answered = process_request(stream, last, closed, nullptr);
    } catch (...) {
        // The request parser ran out of memory or a handler failed in a way it did not
        // catch: the connection closes and the host goes on.
    }
    ++connection->requests;
    if (!answered || closed || last || stopping_) return;
    connection->DropParsed();
    collector_.Add(std::move(connection));
}

void BoundedServer::StopThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, or a thread between its check and its wait would miss the
        // notification.
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    // Request threads add to the collector and the collector fills the queues, so the threads are
    // joined first and the queues cleared last.
    collector_.Stop();
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    uploads_.clear();
}

}  // namespace devhost

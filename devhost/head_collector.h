// HeadCollector: the one thread of quillet-host that waits on every connection that has
// no complete request yet: new connections, and kept-alive ones between requests. It
// reads what arrives, and hands a connection on once it holds a whole request head (and
// a small body, see BodyToCollect). A connection that sends nothing before its idle
// deadline is closed; one still sending its head at the head deadline is answered 408,
// one whose head outgrows the limit 431, and closed. So slow clients wait here, costing
// a socket and a buffer each, and never a request thread.
//
// Thread rules: Add and Stop may be called from any thread; the ready callback runs on
// the collector's thread and must not block.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "client_connection.h"
#include "connection_limits.h"

namespace devhost {

class HeadCollector {
public:
    using Ready = std::function<void(std::unique_ptr<ClientConnection>)>;

    HeadCollector(const ConnectionLimits& limits, Ready ready);
    ~HeadCollector();
    HeadCollector(const HeadCollector&) = delete;
    HeadCollector& operator=(const HeadCollector&) = delete;

    // Starts the thread; false when the system refused.
    bool Start();

    // Waits for the connection's next request, from now on. After Stop, closes it.
    void Add(std::unique_ptr<ClientConnection> connection);

    // Ends the thread and closes every connection still waiting; Add closes any that come
    // later. Idempotent.
    void Stop();

private:
    enum class State { Waiting, Ready, Closed };

    void Run();
    // Moves the connections Add took into waiting_; false once stopped.
    bool TakeArrivals();
    // What becomes of a waiting connection now; answers and closes it when its time is up.
    State Check(ClientConnection& connection, ClientConnection::Clock::time_point now) const;
    // Hands on the ready connections, drops the closed ones; the earliest deadline left.
    ClientConnection::Clock::time_point Sort(ClientConnection::Clock::time_point now);
    void Wait(ClientConnection::Clock::time_point until);

    const ConnectionLimits& limits_;
    Ready ready_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<ClientConnection>> arrivals_;
    bool running_ = false;  // from Start to Stop
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
    std::vector<std::unique_ptr<ClientConnection>> waiting_;  // the collector's thread only
};

}  // namespace devhost

// ThreadedServer: a TCP server on 127.0.0.1 and a free port, for tests whose module
// talks to a peer (the mail threads to an SMTP server, their reports to a web server).
// One thread accepts connections and serves them one after the other with Serve; every
// wait is bounded, so a module that stalls makes a test fail, never hang.
//
// Thread rules: construct and destroy on the test's thread; Serve runs on the server's
// own thread. Subclasses keep what they record under their own lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/test_sockets.h"

namespace kri::test {

class ThreadedServer {
 public:
    ThreadedServer();
    virtual ~ThreadedServer();
    ThreadedServer(const ThreadedServer&) = delete;
    ThreadedServer& operator=(const ThreadedServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "127.0.0.1:port".
    std::string Address() const;

 protected:
    // One accepted connection: line and byte reads that give up after a few seconds.
    class Connection {
     public:
        explicit Connection(platform::test_sockets::Socket socket) : socket_(socket) {}
        // A line without its CR LF; false when the peer closed or went silent.
        bool ReadLine(std::string& line);
        // Exactly n bytes; false as above.
        bool Read(std::size_t n, std::string& bytes);
        void Write(const std::string& text);

     private:
        bool Fill();
        platform::test_sockets::Socket socket_;
        std::string pending_;
    };

    // Starts accepting; call at the end of the subclass's constructor.
    void Start();
    // Stops accepting and waits for the thread; call first in the subclass's destructor.
    void Stop();
    virtual void Serve(Connection& connection) = 0;

 private:
    void AcceptLoop();

    platform::test_sockets::SocketLibrary library_;  // started before the listener, stopped after
    platform::test_sockets::Socket listener_ = platform::test_sockets::kNoSocket;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// What a server recorded, for the test's thread to wait for and read.
template <typename T>
class Recordings {
 public:
    void Add(T item) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
        }
        added_.notify_all();
    }
    // True once count items are there, false when limit passed first.
    bool WaitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return added_.wait_for(lock, limit, [&] { return items_.size() >= count; });
    }
    std::vector<T> All() const {
        std::lock_guard lock(mutex_);
        return items_;
    }

 private:
    mutable std::mutex mutex_;
    std::condition_variable added_;
    std::vector<T> items_;
};

}  // namespace kri::test

#include "head_collector.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "request_head.h"

namespace devhost {

namespace {

using Clock = ClientConnection::Clock;

constexpr std::string_view kTimedOut =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr std::string_view kHeadTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: "
    "0\r\n\r\n";
// The longest single wait, so a clock that jumps cannot leave the thread asleep for long.
constexpr std::chrono::milliseconds kLongestWait{60 * 1000};

Clock::time_point DeadlineOf(const ClientConnection& connection) {
    return connection.received.empty() ? std::min(connection.idleDeadline, connection.headDeadline)
                                       : connection.headDeadline;
}

}  // namespace

HeadCollector::HeadCollector(const ConnectionLimits& limits, Ready ready)
    : limits_(limits), ready_(std::move(ready)) {}

HeadCollector::~HeadCollector() {
    Stop();
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

bool HeadCollector::Start() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        thread_ = std::thread(&HeadCollector::Run, this);
    } catch (const std::system_error&) {
        return false;
    }
    running_ = true;
    return true;
}

void HeadCollector::Add(std::unique_ptr<ClientConnection> connection) {
    Clock::time_point now = Clock::now();
    connection->headDeadline = now + limits_.head;
    connection->idleDeadline = now + (connection->requests == 0 ? limits_.head : limits_.idle);
    std::unique_ptr<ClientConnection> refused;  // closed outside the lock
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_) refused = std::move(connection);
        else arrivals_.push_back(std::move(connection));
    }
    if (refused) return;
    char wake = 1;
    ssize_t written = write(wakeWrite_, &wake, 1);
    (void)written;  // a full pipe has woken the thread already
}

void HeadCollector::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_) return;
        running_ = false;
    }
    char wake = 1;
    ssize_t written = write(wakeWrite_, &wake, 1);
    (void)written;
    thread_.join();
    waiting_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    arrivals_.clear();
}

void HeadCollector::Run() {
    while (TakeArrivals()) Wait(Sort(Clock::now()));
}

bool HeadCollector::TakeArrivals() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!running_) return false;
    for (auto& connection : arrivals_) waiting_.push_back(std::move(connection));
    arrivals_.clear();
    return true;
}

HeadCollector::State HeadCollector::Check(ClientConnection& connection,
                                          Clock::time_point now) const {
    if (connection.requestBytes == 0) {
        std::size_t end = FindHeadEnd(connection.received, connection.searched);
        if ((end == kHeadNotEnded ? connection.received.size() : end) > limits_.headBytes) {
            connection.SendFinal(kHeadTooLarge);
            return State::Closed;
        }
        if (end != kHeadNotEnded) {
            std::string_view head = std::string_view(connection.received).substr(0, end);
            std::optional<std::size_t> body = BodyToCollect(head, limits_.collectedBody);
            connection.requestBytes = end + body.value_or(0);
            connection.bodyFromSocket = !body;
        }
    }
    if (connection.requestBytes != 0 && connection.received.size() >= connection.requestBytes)
        return State::Ready;
    if (connection.ended) return State::Closed;
    if (now < DeadlineOf(connection)) return State::Waiting;
    if (!connection.received.empty()) connection.SendFinal(kTimedOut);
    return State::Closed;
}

Clock::time_point HeadCollector::Sort(Clock::time_point now) {
    Clock::time_point earliest = now + kLongestWait;
    for (auto& connection : waiting_) {
        switch (Check(*connection, now)) {
            case State::Ready: ready_(std::move(connection)); break;
            case State::Closed: connection.reset(); break;
            case State::Waiting: earliest = std::min(earliest, DeadlineOf(*connection)); break;
        }
    }
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), nullptr), waiting_.end());
    return earliest;
}

void HeadCollector::Wait(Clock::time_point until) {
    std::vector<pollfd> sockets;
    sockets.reserve(waiting_.size() + 1);
    sockets.push_back({wakeRead_, POLLIN, 0});
    for (const auto& connection : waiting_) sockets.push_back({connection->socket, POLLIN, 0});
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    int timeout = static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, kLongestWait.count()));
    if (::poll(sockets.data(), sockets.size(), timeout) <= 0) return;
    if (sockets[0].revents != 0) {
        char drained[64];
        while (read(wakeRead_, drained, sizeof drained) > 0) {
        }
    }
    const std::size_t room = limits_.headBytes + limits_.collectedBody;
    for (std::size_t i = 1; i < sockets.size(); ++i) {
        if (sockets[i].revents == 0) continue;
        ClientConnection& connection = *waiting_[i - 1];
        std::size_t free =
            connection.received.size() < room ? room - connection.received.size() : 0;
        if (connection.ReceiveWaiting(free) < 0) connection.ended = true;
    }
}

}  // namespace devhost

// TCP client sockets over Winsock 2. Each socket comes with an event that WSAEventSelect
// sets for its network events (which also makes the socket non-blocking); a wait is one
// WaitForMultipleObjects on that event and the cut's wake-up event. Every operation is
// tried before it waits and again after each wake-up, so an event that was recorded and
// cleared earlier never leaves a wait hanging. Sockets are kept from child processes, as
// on POSIX. The handle's value names a small record that holds the socket and its event.
#include <winsock2.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/deadline.h"
#include "platform/network.h"
#include "platform/network_wake.h"

namespace kri::platform {
namespace {

struct EventSocket {
    SOCKET socket;
    WSAEVENT event;
};

constexpr long kWatchedEvents = FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE;

EventSocket* Record(SocketHandle socket) { return reinterpret_cast<EventSocket*>(socket.value); }

// The largest count one send or recv takes.
int Chunk(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// Waits until the socket's event, the cut or the deadline; on kDone, events holds (and
// the event is cleared of) what the socket recorded.
NetResult WaitFor(const EventSocket& record, std::int64_t deadline, WSANETWORKEVENTS& events) {
    if (NetworkWaitsCancelled()) return NetResult::kCancelled;
    const HANDLE handles[2] = {record.event, reinterpret_cast<HANDLE>(WakeHandle())};
    switch (WaitForMultipleObjects(2, handles, FALSE, DWORD(MillisecondsLeft(deadline)))) {
        case WAIT_OBJECT_0:
            return WSAEnumNetworkEvents(record.socket, record.event, &events) == 0
                       ? NetResult::kDone
                       : NetResult::kFailed;
        case WAIT_OBJECT_0 + 1: return NetResult::kCancelled;
        case WAIT_TIMEOUT: return NetResult::kTimedOut;
        default: return NetResult::kFailed;
    }
}

NetResult FinishConnect(const EventSocket& record, std::int64_t deadline) {
    for (;;) {
        WSANETWORKEVENTS events{};
        const NetResult ready = WaitFor(record, deadline, events);
        if (ready != NetResult::kDone) return ready;
        if ((events.lNetworkEvents & FD_CONNECT) != 0)
            return events.iErrorCode[FD_CONNECT_BIT] == 0 ? NetResult::kDone : NetResult::kFailed;
    }
}

void CloseRecord(EventSocket* record) {
    if (record->socket != INVALID_SOCKET) closesocket(record->socket);
    if (record->event != WSA_INVALID_EVENT) WSACloseEvent(record->event);
    std::free(record);
}

EventSocket* NewRecord() {
    auto* record = static_cast<EventSocket*>(std::malloc(sizeof(EventSocket)));
    if (record == nullptr) return nullptr;
    record->socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    record->event = WSACreateEvent();
    if (record->socket == INVALID_SOCKET || record->event == WSA_INVALID_EVENT ||
        WSAEventSelect(record->socket, record->event, kWatchedEvents) != 0) {
        CloseRecord(record);
        return nullptr;
    }
    SetHandleInformation(reinterpret_cast<HANDLE>(record->socket), HANDLE_FLAG_INHERIT, 0);
    return record;
}

}  // namespace

NetResult TcpConnect(std::uint32_t address, std::uint16_t port, int timeoutMs,
                     SocketHandle& socket) {
    socket = SocketHandle{};
    if (NetworkWaitsCancelled()) return NetResult::kCancelled;
    const std::int64_t deadline = DeadlineAfter(timeoutMs);
    EventSocket* record = NewRecord();
    if (record == nullptr) return NetResult::kFailed;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    NetResult result = NetResult::kDone;
    if (::connect(record->socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0)
        result = WSAGetLastError() == WSAEWOULDBLOCK ? FinishConnect(*record, deadline)
                                                     : NetResult::kFailed;
    if (result != NetResult::kDone) {
        CloseRecord(record);
        return result;
    }
    socket.value = reinterpret_cast<std::intptr_t>(record);
    return NetResult::kDone;
}

NetResult Send(SocketHandle socket, const void* data, std::size_t size, int stallMs) {
    if (!socket.IsValid()) return NetResult::kFailed;
    const EventSocket& record = *Record(socket);
    const auto* next = static_cast<const char*>(data);
    std::int64_t stalled = 0;  // the deadline of a wait for room, 0 while bytes go out
    while (size > 0) {
        if (NetworkWaitsCancelled()) return NetResult::kCancelled;
        const int sent = ::send(record.socket, next, Chunk(size), 0);
        if (sent > 0) {
            next += sent;
            size -= static_cast<std::size_t>(sent);
            stalled = 0;
            continue;
        }
        if (sent == 0 || WSAGetLastError() != WSAEWOULDBLOCK) return NetResult::kFailed;
        if (stalled == 0) stalled = DeadlineAfter(stallMs);
        WSANETWORKEVENTS events{};
        const NetResult ready = WaitFor(record, stalled, events);
        if (ready != NetResult::kDone) return ready;
    }
    return NetResult::kDone;
}

NetResult Receive(SocketHandle socket, void* buffer, std::size_t size, int timeoutMs,
                  std::size_t& received) {
    received = 0;
    if (!socket.IsValid()) return NetResult::kFailed;
    const EventSocket& record = *Record(socket);
    const std::int64_t deadline = DeadlineAfter(timeoutMs);
    for (;;) {
        if (NetworkWaitsCancelled()) return NetResult::kCancelled;
        const int got = ::recv(record.socket, static_cast<char*>(buffer), Chunk(size), 0);
        if (got >= 0) {
            received = static_cast<std::size_t>(got);
            return NetResult::kDone;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK) return NetResult::kFailed;
        WSANETWORKEVENTS events{};
        const NetResult ready = WaitFor(record, deadline, events);
        if (ready != NetResult::kDone) return ready;
    }
}

void Close(SocketHandle& socket) {
    if (socket.IsValid()) {
        CloseRecord(Record(socket));
        socket = SocketHandle{};
    }
}

}  // namespace kri::platform

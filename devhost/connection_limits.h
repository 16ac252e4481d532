// ConnectionLimits: the bounds quillet-host keeps its clients within, so that slow or
// many clients cannot hold up the others. A connection costs a request thread only while
// a request with a complete head is being served; before that it waits, with all others,
// on the one thread that collects request heads.
//
// Thread rules: plain values, read-only once the server runs.
#pragma once

#include <chrono>
#include <cstddef>

namespace devhost {

struct ConnectionLimits {
    // Connections open at once. cpp-httplib's request parser answers 500 on a socket
    // numbered 1024 or above (it waits with select), so the host stays well below that.
    std::size_t connections = 512;
    std::size_t connectionsPerAddress = 128;
    // From the moment a connection waits for a request to the end of its head (and of a
    // body collected with it); a client still sending then is answered 408 and closed.
    std::chrono::milliseconds head{std::chrono::seconds(10)};
    // How long a kept-alive connection may stay silent before its next request.
    std::chrono::milliseconds idle{std::chrono::seconds(5)};
    // A request thread's reading of the rest of a body, and separately its sending of
    // the answer, each in all.
    std::chrono::milliseconds exchange{std::chrono::seconds(30)};
    // One wait for a socket inside an exchange.
    std::chrono::milliseconds socketWait{std::chrono::seconds(5)};
    // The longest head; a longer one is answered 431 and closed.
    std::size_t headBytes = 64 * 1024;
    // A body of at most this many bytes is collected with its head, so a client that
    // posts a form slowly holds no request thread either.
    std::size_t collectedBody = 64 * 1024;
};

}  // namespace devhost

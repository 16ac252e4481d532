/*
 * Names the two ends of a socket and does the non-blocking reads and sends of a connection.
 * Received bytes gather at the end of one string, with parsed and searched as offsets into it,
 * until DropParsed cuts off the part already served.
 */
#include "client_connection.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace devhost {

namespace {

constexpr std::size_t kReceiveChunk = 16 * 1024;

void NameOf(const sockaddr_storage& address, socklen_t length, std::string& host, int& port) {
    char text[NI_MAXHOST];
    char service[NI_MAXSERV];
    // On failure host and port keep their defaults; the numeric flags avoid name lookups, which
    // could wait.
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, text, sizeof text, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        host = text;
        port = std::atoi(service);
    }
}

}  // namespace

SocketNames NamesOf(int socket) {
    SocketNames names;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        NameOf(address, length, names.remoteAddress, names.remotePort);
    }
    // getpeername has overwritten length with the size it used, so the full room is given again.
    length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        NameOf(address, length, names.localAddress, names.localPort);
    }
    return names;
}

ClientConnection::~ClientConnection() {
    shutdown(socket, SHUT_RDWR);
    close(socket);
}

ssize_t ClientConnection::ReceiveWaiting(std::size_t room) {
    std::size_t want = room < kReceiveChunk ? room : kReceiveChunk;
    if (want == 0) return 0;
    std::size_t before = received.size();
    // With 40 bytes held and room for 100, the string grows to 140; if 25 arrive it is cut back to
    // 65.
    received.resize(before + want);
    ssize_t count = recv(socket, received.data() + before, want, MSG_DONTWAIT);
    received.resize(before + (count > 0 ? static_cast<std::size_t>(count) : 0));
    if (count > 0) return count;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    // A recv count of 0 means the client has closed its side, so it ends here with the real
    // errors.
    return -1;
}

void ClientConnection::DropParsed() {
    received.erase(0, parsed);
    parsed = 0;
    // Offsets count from the front just cut, so bytes of a request sent ahead are searched afresh.
    searched = 0;
    requestBytes = 0;
    bodyFromSocket = false;
}

void ClientConnection::SendFinal(std::string_view answer) {
    ssize_t sent = send(socket, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    (void)sent;  // best effort: the connection closes either way
}

}  // namespace devhost

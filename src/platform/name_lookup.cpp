// IPv4 name lookup and the local host's official name through getaddrinfo, which POSIX
// and Winsock 2 offer alike and which, unlike gethostbyname, is safe from many threads.
#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstring>

#include "platform/network.h"

namespace kri::platform {
namespace {

// The IPv4 addresses of name, or null; flags are getaddrinfo's. The caller frees the
// list with freeaddrinfo.
addrinfo* ResolveIPv4(const char* name, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    return getaddrinfo(name, nullptr, &hints, &found) == 0 ? found : nullptr;
}

}  // namespace

bool LookupIPv4(const char* host, std::uint32_t& address) {
    if (host == nullptr || *host == '\0') {
        return false;
    }
    addrinfo* found = ResolveIPv4(host, 0);
    if (found == nullptr) {
        return false;
    }
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    address = ntohl(ipv4->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

bool LocalHostName(char* out, std::size_t size) {
    char name[256];
    if (out == nullptr || size == 0 || gethostname(name, sizeof name) != 0) {
        return false;
    }
    name[sizeof name - 1] = '\0';
    addrinfo* found = ResolveIPv4(name, AI_CANONNAME);
    if (found == nullptr) {
        return false;
    }
    const char* official = found->ai_canonname != nullptr ? found->ai_canonname : name;
    std::size_t length = std::strlen(official);
    bool fits = length < size;
    if (fits) {
        std::memcpy(out, official, length + 1);
    }
    freeaddrinfo(found);
    return fits;
}

}  // namespace kri::platform

// The name lookups of network.h over the system's resolver (resolver.h): dotted IPv4
// text read here, without a resolver, and the local host's official name.
#include <cstring>

#include "platform/network.h"
#include "platform/resolver.h"

namespace kri::platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseDottedIPv4(const char* host, std::uint32_t& address) {
    if (host == nullptr) return false;
    std::uint32_t value = 0;
    const char* next = host;
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && *next++ != '.') return false;
        std::uint32_t number = 0;
        int digits = 0;
        for (; IsDigit(*next) && digits < 3; ++digits)
            number = number * 10 + std::uint32_t(*next++ - '0');
        if (digits == 0 || number > 255) return false;
        value = value << 8 | number;
    }
    if (*next != '\0') return false;
    address = value;
    return true;
}

NetResult LookupIPv4(const char* host, int timeoutMs, std::uint32_t& address) {
    if (host == nullptr || *host == '\0') return NetResult::kFailed;
    if (ParseDottedIPv4(host, address)) return NetResult::kDone;
    ResolvedName found;
    const NetResult result = ResolveName(host, false, timeoutMs, found);
    if (result == NetResult::kDone) address = found.address;
    return result;
}

NetResult LocalHostName(char* out, std::size_t size, int timeoutMs) {
    char name[256];
    if (out == nullptr || size == 0 || !ReadMachineName(name, sizeof name))
        return NetResult::kFailed;
    ResolvedName found;
    const NetResult result = ResolveName(name, true, timeoutMs, found);
    if (result != NetResult::kDone) return result;
    const char* official = found.canonical[0] != '\0' ? found.canonical : name;
    const std::size_t length = std::strlen(official);
    if (length >= size) return NetResult::kFailed;
    std::memcpy(out, official, length + 1);
    return NetResult::kDone;
}

}  // namespace kri::platform

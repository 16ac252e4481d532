/*
 * Turns "host" or "host:port" into a ServerAddress and back into text. ParseServerAddress splits
 * at the last colon and leaves the digits to ParsePort, which checks their range.
 */
#include "net/server_address.h"

#include "foundation/text_utilities.h"

namespace kri {
namespace {

bool ParsePort(const KRIString& text, std::uint16_t& port) {
    // Five digits reach at most 99999, so value cannot overflow before the range check. Leading
    // zeros count: "00025" gives 25, "000025" is refused.
    if (text.IsEmpty() || text.Length() > 5) return false;
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        const char c = text.CharAt(i);
        if (c < '0' || c > '9') return false;
        value = value * 10 + std::uint32_t(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    port = std::uint16_t(value);
    return true;
}

}  // namespace

KRIString ServerAddress::Text() const { return host + ":" + RadixFormat(port, 10, 1); }

bool ParseServerAddress(const KRIString& text, std::uint16_t defaultPort, ServerAddress& out) {
    // Filled apart from out, so that a refusal after the split leaves the caller's value alone.
    ServerAddress parsed;
    parsed.host = text;
    parsed.port = defaultPort;
    std::uint32_t colon = 0;
    // The search runs backwards from the end, so "a:b:25" gives host "a:b" and port 25.
    if (text.Find(':', text.Length(), UINT32_MAX, kri::kBackward, colon)) {
        parsed.host = text.Substring(0, colon);
        if (!ParsePort(text.Substring(colon + 1), parsed.port)) return false;
    }
    if (parsed.host.IsEmpty()) return false;
    out = parsed;
    return true;
}

}  // namespace kri

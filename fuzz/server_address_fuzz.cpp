// libFuzzer target for "host" and "host:port" texts (mail servers and report
// addresses). Beyond crashes, it checks:
//   - a refused text leaves the result as it was;
//   - an accepted one has a host that is not empty and a port of 1..65535, the default
//     when the text has no ":", and reads back the same from its own "host:port" form.
#include <cstddef>
#include <cstdint>

#include "foundation/text_string.h"
#include "mail/server_address.h"

namespace {

constexpr std::uint16_t kDefaultPort = 25;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    const KRIString text(reinterpret_cast<const char*>(data), std::uint32_t(size));
    kri::ServerAddress parsed;
    parsed.host = "untouched";
    parsed.port = 7;
    if (!kri::ParseServerAddress(text, kDefaultPort, parsed)) {
        Require(parsed.host == "untouched" && parsed.port == 7);
        return 0;
    }
    Require(!parsed.host.IsEmpty() && parsed.port >= 1);
    std::uint32_t colon = 0;
    if (!text.Find(':', 0, UINT32_MAX, 0, colon)) Require(parsed.host == text && parsed.port == kDefaultPort);
    kri::ServerAddress again;
    Require(kri::ParseServerAddress(parsed.Text(), 99, again));
    Require(again.host == parsed.host && again.port == parsed.port);
    return 0;
}

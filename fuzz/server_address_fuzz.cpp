// libFuzzer target for "host" and "host:port" texts (mail servers and report
// addresses) and the mail server forms with a scheme. Beyond crashes, it checks:
//   - a refused text leaves the result as it was;
//   - an accepted one has a host that is not empty and a port of 1..65535, the default
//     when the text has no ":", and reads back the same from its own "host:port" form;
//   - an accepted mail server has a host and a port, a user without NUL, CR or LF, and
//     is its own form without a password; a text shown without its password holds no
//     ":" between the scheme and its last "@".
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "foundation/text_string.h"
#include "mail/mail_server.h"
#include "net/server_address.h"

namespace {

constexpr std::uint16_t kDefaultPort = 25;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckMailServer(const KRIString& text) {
    kri::MailServer parsed;
    parsed.user = "untouched";
    const bool ok = kri::ParseMailServer(text, parsed);
    const KRIString shown = kri::WithoutPassword(text);
    std::uint32_t at = 0;
    std::uint32_t colon = 0;
    if (kri::HasMailScheme(shown) &&
        shown.Find('@', shown.Length(), UINT32_MAX, kri::kBackward, at))
        Require(!shown.Find(':', 7, at > 7 ? at - 7 : 0, 0, colon));  // 7: "smtp://"
    if (!ok) {
        Require(parsed.user == "untouched");
        return;
    }
    Require(!parsed.address.host.IsEmpty() && parsed.address.port >= 1);
    for (const char c : {'\0', '\r', '\n'}) Require(!parsed.user.Find(c, 0, UINT32_MAX, 0, colon));
    Require(shown == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    const KRIString text(reinterpret_cast<const char*>(data), std::uint32_t(size));
    CheckMailServer(text);
    kri::ServerAddress parsed;
    parsed.host = "untouched";
    parsed.port = 7;
    if (!kri::ParseServerAddress(text, kDefaultPort, parsed)) {
        Require(parsed.host == "untouched" && parsed.port == 7);
        return 0;
    }
    Require(!parsed.host.IsEmpty() && parsed.port >= 1);
    std::uint32_t colon = 0;
    if (!text.Find(':', 0, UINT32_MAX, 0, colon))
        Require(parsed.host == text && parsed.port == kDefaultPort);
    kri::ServerAddress again;
    Require(kri::ParseServerAddress(parsed.Text(), 99, again));
    Require(again.host == parsed.host && again.port == parsed.port);
    return 0;
}

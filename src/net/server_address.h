// A server named as "host" or "host:port", the form the mail server and the report
// address take (the mail server's forms with a scheme: mail/mail_server.h). Without a
// port the protocol's own applies (25 for SMTP, 80 for HTTP).
//
// Thread rules: plain values and pure functions; intentionally copyable.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

inline constexpr std::uint16_t kHttpPort = 80;

struct ServerAddress {
    KRIString host;
    std::uint16_t port = 0;

    // "host:port", as the outcome texts name a server.
    KRIString Text() const;
};

// Splits text at its last ":"; without one the whole text is the host and the port is
// defaultPort. Returns false, leaving out unchanged, for an empty host or a port that
// is not all digits or outside 1..65535.
bool ParseServerAddress(const KRIString& text, std::uint16_t defaultPort, ServerAddress& out);

}  // namespace kri

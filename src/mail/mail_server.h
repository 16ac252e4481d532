// The forms that name a mail server: "host" or "host:port" (net/server_address.h), port
// 25 by default, or a form with a scheme that asks for TLS and may name the user to
// log in as:
//   smtp://[user@]host[:port]    STARTTLS is required; port 587 by default
//   smtps://[user@]host[:port]   TLS from the first byte; port 465 by default
// The scheme is read without regard to case; one "/" may end the text. The user is the
// text before the last "@", with %XX escapes decoded (so "me@example.com@smtp.example"
// and "me%40example.com@smtp.example" name the same user). A password is never part of
// the form (it would be stored with the failed message and shown on the administration
// screens): a ":" in the user part makes the form invalid.
//
// Thread rules: plain values and pure functions; intentionally copyable.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "net/server_address.h"

namespace kri {

inline constexpr std::uint16_t kSmtpPort = 25;
inline constexpr std::uint16_t kSubmissionPort = 587;   // RFC 6409
inline constexpr std::uint16_t kImplicitTlsPort = 465;  // RFC 8314

enum class MailSecurity {
    kPlain,        // "host" or "host:port": plain SMTP
    kStartTls,     // "smtp://": the connection must turn to TLS before anything is sent
    kImplicitTls,  // "smtps://": TLS from the first byte
};

struct MailServer {
    ServerAddress address;
    MailSecurity security = MailSecurity::kPlain;
    KRIString user;  // empty: no login
};

// Reads any of the mail server forms above. Returns false, leaving out unchanged, for
// a text that is none of them.
bool ParseMailServer(const KRIString& text, MailServer& out);

// Whether text is written with one of the schemes above (valid or not).
bool HasMailScheme(const KRIString& text);

// The text with the password part of a user ("user:secret@host") removed, so that a
// form written with one in spite of the rule can be named in a message.
KRIString WithoutPassword(const KRIString& text);

}  // namespace kri

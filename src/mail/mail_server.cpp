/*
 * Parses the text that names a mail server, and cuts a password out of such a text. A scheme at
 * the start chooses the path: with one, a user is split off and decoded before the rest goes to
 * ParseServerAddress; without one, the whole text goes there with port 25 as the default.
 * WithoutPassword works on the raw text and does not need it to be a valid form.
 */
#include "mail/mail_server.h"

#include <cstring>
#include <initializer_list>

namespace kri {
namespace {

struct Scheme {
    const char* prefix;
    MailSecurity security;
    std::uint16_t defaultPort;
};
constexpr Scheme kSchemes[] = {
    {"smtp://", MailSecurity::kStartTls, kSubmissionPort},
    {"smtps://", MailSecurity::kImplicitTls, kImplicitTlsPort},
};

const Scheme* SchemeOf(const KRIString& text) {
    for (const Scheme& scheme : kSchemes)
        if (text.StartsWith(scheme.prefix, kCaseless)) return &scheme;
    return nullptr;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the %XX escapes of a user; false for a broken escape, a ":" (a password) and
// the bytes that have no place in a user name (NUL, CR, LF).
bool DecodeUser(const KRIString& text, KRIString& user) {
    KRIString decoded;
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        char c = text.CharAt(i);
        if (c == ':') return false;
        if (c == '%') {
            // Both digits must lie inside the text: in "me%4" the escape starts at 2, and 2 + 2 is
            // not below the length 4, so it is refused.
            const int high = i + 2 < text.Length() ? HexValue(text.CharAt(i + 1)) : -1;
            const int low = high >= 0 ? HexValue(text.CharAt(i + 2)) : -1;
            if (low < 0) return false;
            c = char(high * 16 + low);
            i += 2;
        }
        // Tested after decoding, so %0A is refused like a raw line feed, while the colon test
        // above sees the undecoded byte and lets %3A through.
        if (c == '\0' || c == '\r' || c == '\n') return false;
        decoded += c;
    }
    if (decoded.IsEmpty()) return false;
    user = decoded;
    return true;
}

// The "[user@]host[:port][/]" after a scheme.
bool ParseAuthority(KRIString authority, const Scheme& scheme, MailServer& parsed) {
    // One slash goes; a second is caught by the search below.
    if (authority.EndsWith("/")) authority.RemoveLast(1);
    std::uint32_t at = 0;
    for (const char forbidden : {'/', '?', '#'})
        if (authority.Find(forbidden, 0, UINT32_MAX, 0, at)) return false;
    if (authority.Find('@', authority.Length(), UINT32_MAX, kBackward, at)) {
        if (!DecodeUser(authority.Substring(0, at), parsed.user)) return false;
        authority = authority.Substring(at + 1);
    }
    parsed.security = scheme.security;
    return ParseServerAddress(authority, scheme.defaultPort, parsed.address);
}

}  // namespace

bool ParseMailServer(const KRIString& text, MailServer& out) {
    MailServer parsed;
    const Scheme* scheme = SchemeOf(text);
    const bool ok = scheme != nullptr
                        ? ParseAuthority(text.Substring(std::uint32_t(std::strlen(scheme->prefix))),
                                         *scheme, parsed)
                        : ParseServerAddress(text, kSmtpPort, parsed.address);
    if (!ok) return false;
    out = parsed;
    return true;
}

bool HasMailScheme(const KRIString& text) { return SchemeOf(text) != nullptr; }

KRIString WithoutPassword(const KRIString& text) {
    const Scheme* scheme = SchemeOf(text);
    if (scheme == nullptr) return text;
    const std::uint32_t start = std::uint32_t(std::strlen(scheme->prefix));
    std::uint32_t at = 0;
    std::uint32_t colon = 0;
    if (!text.Find('@', text.Length(), UINT32_MAX, kBackward, at) ||
        !text.Find(':', start, at - start, 0, colon))
        return text;
    KRIString cut = text;
    cut.Erase(colon, at - colon);
    return cut;
}

}  // namespace kri

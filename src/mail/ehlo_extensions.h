// The service extensions a server names in its reply to EHLO (RFC 5321 section 4.1.1.1):
// after the first line, which greets, each line holds one keyword and its parameters.
// Only the extensions this client uses are kept: STARTTLS (RFC 3207), AUTH with the
// PLAIN and LOGIN mechanisms (RFC 4954; "AUTH=" is the older servers' spelling),
// 8BITMIME (RFC 6152) and SMTPUTF8 (RFC 6531). Keywords and mechanisms are compared
// without regard to case.
//
// Thread rules: a plain value and a pure function.
#pragma once

#include "foundation/text_string.h"

namespace kri {

struct EhloExtensions {
    bool startTls = false;
    bool authPlain = false;
    bool authLogin = false;
    bool eightBitMime = false;
    bool smtpUtf8 = false;
};

// Reads the text of a 2xx reply to EHLO as KRIConnection gives it: the first line
// without its code, every further line with it.
EhloExtensions ParseEhloExtensions(const KRIString& replyText);

}  // namespace kri

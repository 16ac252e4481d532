// The SMTP conversation that carries one composed message to a mail server (RFC 5321):
// greeting, HELO, MAIL FROM, one RCPT TO per recipient, DATA, the message, QUIT. The
// result is the outcome text: empty exactly when the server answered the end of the
// data with a 2xx reply, otherwise the reasons of failure (smtp_outcome.h).
//
// Each command must get the reply it asks for: 220 for the greeting, 2xx for HELO, MAIL
// FROM and RCPT TO, 354 for DATA (the message text goes out only after it) and 2xx for
// the end of the data; any other reply fails the message, and after the greeting a
// refused message still says QUIT. A lost connection, a server that stays silent past
// the reply time-out or stops taking what is sent, a reply that cannot be read, and
// bytes the server sends unasked end the conversation at once as failures. The answer
// to QUIT changes nothing: the outcome is settled by then.
//
// Thread rules: one conversation per call; safe from any number of threads at once.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// Delivers data (the dot-stuffed message text ending with the line ".") from sender to
// the comma-separated recipients, whose items are trimmed of blanks, tabs, CR and LF
// and skipped when empty. mailServer is "host" or "host:port" (port 25 by default).
KRIString DeliverBySmtp(const KRIString& mailServer, const KRIString& sender, const KRIString& recipients,
                        const KRIString& data);

}  // namespace kri

// The SMTP conversation that carries one composed message to a mail server (RFC 5321):
// greeting, HELO, MAIL FROM, one RCPT TO per recipient, DATA, the message, QUIT. The
// result is the outcome text: empty exactly when the server answered the end of the
// data with a 2xx reply, otherwise the reasons of failure (smtp_outcome.h).
//
// Every reply of the classic failure table and every other 4xx or 5xx reply fails the
// message; after the greeting a refused message still says QUIT. A connection lost, a
// server that stays silent past the reply time-out, a greeting other than 220 and a
// missing answer to the data are failures too. The answer to QUIT changes nothing: the
// outcome is settled by then.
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

// The "sendMail" mode of kriSendMail, its default: the tag's parameters and body become
// one message that a mail thread of its own delivers while the page goes on. The tag
// writes nothing into the page; what becomes of the message is never shown there (a
// failure is stored and reported to the failed-mail log by the thread).
//
// The mail server comes from the parameter or the server's preferences, as the
// preference "useMailServerName" says; the date is written at the "gmtOffset" hours
// (-12 to 12), or at the preferred offset, or in the server's own zone. A header value
// that holds a line break is refused: it would end its header line early.
//
// Thread rules: no state; each call touches only the request of the current call.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// Returns 0 once the message is in the outbox or held in memory for a mail thread,
// 'MMRP' for a missing "from", "to" or mail server, 'MIPV' for a GMT offset out of range,
// a header value with a line break, or a server, from or to that is blank, 'MUnk' for a
// message that could be neither stored nor handed to a mail thread (each reported, the
// refusals also to the server log). logFolder and reportAddress may be empty: the
// message is still sent, and the server log says that a failure of it could be neither
// stored nor reported.
std::uint32_t SendNewMail(KRIRequest& request, KRIString& output, const KRIString& logFolder,
                          const KRIString& reportAddress);

}  // namespace kri

// The module's administration action, "SendMail" ('MAct'): it receives the status
// reports that the background mail threads post about their messages and keeps the
// failed-mail log up to date. A failure report ("F") makes a record for a new message
// or counts one more attempt of a logged one; a successful resend ("S") removes the
// message's record. Only reports sealed by the module's own threads are acted on (see
// report_authenticity.h); any other is refused and logged. A report acts only when the
// attempt its token names is the one the record expects next (1 for a message without a
// record, whose file must still be stored), so a report posted again changes nothing.
// The action writes no page output; its result tells the mail thread whether to post the
// report again (a failing database call).
//
// Thread rules: several reports may be received at once, each on its own request; each
// touches one record through its own shared open of the log.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// Returns 0, or the result of the database call that failed (reported and logged).
std::uint32_t ReceiveStatusReport(KRIRequest& request, KRIString& output);

}  // namespace kri

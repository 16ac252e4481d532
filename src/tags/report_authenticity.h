// Whether a status report posted to the module's action comes from this module's own
// mail threads: its "Token" field must name an attempt and carry the HMAC of the other
// posted fields, in the order they were posted, and of that attempt, under the secret
// kept in the log folder (the mail threads seal every report so, report_token.h).
// Anybody can post to the action; without this check anybody could make or remove
// records of the failed-mail log.
//
// Thread rules: no state; each call touches only the request of the current call.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// False for a report without a token, with a wrong one, or when the secret of logFolder
// cannot be read. True sets attempt to the attempt the token names.
bool IsAuthenticReport(KRIRequest& request, const KRIString& logFolder, std::uint32_t& attempt);

}  // namespace kri

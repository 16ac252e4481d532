// kriSendMail: sends the tag's body as an e-mail on a thread of its own ("mode"
// "sendMail", the default), resends the fixed stored message "msg2451812700405"
// ("sendFailedMail"), or shows the failed-mail administration in the tag's place
// ("admin"). Any other mode does nothing. The two modes of the failed-mail log open it
// first and close it afterwards.
//
// Thread rules: no state; each call touches only its request and output.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// Returns 0, 'MMRP' or 'MIPV' (sendMail, reported), 'MNtF' (admin, reported) or the result
// of the database call that failed (reported and logged).
std::uint32_t SendMailTag(KRIRequest& request, KRIString& output);

}  // namespace kri

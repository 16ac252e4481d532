// The failed-mail administration that kriSendMail shows in its "admin" mode: four small
// screens (the list of failed messages, the edit form of one, the delete confirmation
// and the resend notice), each a form that posts back to the same page. The button a
// form posted ("kriSendMailAction", compared ignoring case) decides what is done and
// which screen follows; nothing posted shows the first page of the list.
//
// Thread rules: a screen belongs to the request's thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/database_calls.h"
#include "host/request.h"

namespace kri {

// Runs the administration on the open failed-mail log `handle`, appending the screen to
// output. Returns 0, 'MNtF' when a screen misses a posted value, or the result of the
// database call that failed.
std::uint32_t AdministerFailedMail(KRIRequest& request, KRIString& output, DatabaseHandle handle);

}  // namespace kri

// Resending a logged message from the failed-mail administration: a mail thread
// rebuilds the message from its stored file with the record's (possibly edited)
// headers and tries again; its report then removes the record, or counts one more
// attempt. The notice that follows says so and leads back to the list.
//
// Thread rules: a screen belongs to the request's thread.
#pragma once

#include <cstdint>

#include "tags/admin_screen.h"

namespace kri {

// Starts the resend of the posted message and writes the notice. Returns 0, 'MNtF'
// (reported) for a posted id that is not a number or a missing page, 'MIPV' (reported)
// when no mail thread would take the message, or the result of the database call that
// failed.
std::uint32_t ResendMessage(AdminScreen& screen);

}  // namespace kri

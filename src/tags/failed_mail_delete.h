// Deleting a logged message from the failed-mail administration: the confirmation
// screen (Yes or No), and the deletion itself of the record and its stored file once
// the administrator said Yes.
//
// Thread rules: a screen belongs to the request's thread.
#pragma once

#include <cstdint>

#include "tags/admin_screen.h"

namespace kri {

// Asks whether to delete the posted message. Returns 0, or 'MNtF' (reported) when the
// record id, the message id or the page is missing or not a number.
std::uint32_t ShowDeleteConfirmation(AdminScreen& screen);

// When the posted confirmation is "Yes": deletes the posted record and the message file
// the record names (ChooseLoggedMessage), and a resend of it that still waits in the
// outbox (one being delivered goes on). Writes nothing. Returns 0, 'MNtF' for a missing
// record id or a message id of another message, or the result of the call that failed.
std::uint32_t DeleteConfirmedMessage(AdminScreen& screen);

}  // namespace kri

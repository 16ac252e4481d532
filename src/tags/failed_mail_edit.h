// The edit screen of the failed-mail administration and its save: a form with a text
// area for each header of one logged message (server, from, reply-to, to, cc, bcc,
// subject) and, below it, the text of the stored message for reference. Saving writes
// the posted headers into the record; a resend then uses them.
//
// Thread rules: a screen belongs to the request's thread.
#pragma once

#include <cstdint>

#include "tags/admin_screen.h"

namespace kri {

// Writes the edit form of the posted record. Returns 0, 'MNtF' for a posted id that is
// not a number, or the result of the database call that failed.
std::uint32_t ShowEditScreen(AdminScreen& screen);

// Stores the posted headers in the posted record; writes nothing. Returns as above.
std::uint32_t SaveEditedRecord(AdminScreen& screen);

}  // namespace kri

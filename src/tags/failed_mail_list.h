// The list screen of the failed-mail administration: the log's records one page at a
// time, in the order the host keeps them, each row a form of its own with the buttons
// Edit, Send and Delete, and a last form with the paging buttons. Stored message files
// that have no record (their failure report never arrived) are listed below, so no
// failed message stays out of the administrator's sight.
//
// Thread rules: a screen belongs to the request's thread.
#pragma once

#include <cstdint>

#include "tags/admin_screen.h"

namespace kri {

// Writes page `page` of the list (limited to the pages there are). Returns 0, or the
// result of the database call that failed (reported and logged).
std::uint32_t ShowFailedMailList(AdminScreen& screen, std::int32_t page);

}  // namespace kri

// The message files of the log folder that no record of the failed-mail log names: a
// mail thread stored the message but its failure report never arrived (the server was
// unreachable, say). The list screen shows them so that the administrator sees every
// failed message, not only the reported ones.
//
// Thread rules: a screen belongs to the request's thread.
#pragma once

#include <cstdint>

#include "tags/admin_screen.h"

namespace kri {

// Appends a list of such files to the screen's output, nothing when there are none.
// Returns 0, or the result of a search that failed (reported and logged).
std::uint32_t AppendUnloggedMessages(AdminScreen& screen);

}  // namespace kri

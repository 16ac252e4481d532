// The module's tags: one static table of (name key, handler) that the entry's dispatch
// and the preferences page both walk. Nothing else lists the tags.
//
// Thread rules: built when the module is loaded, read-only afterwards.
#pragma once

#include <span>

#include "tags/tag_record.h"

namespace kri {

// The tags in registration order.
std::span<const TagRecord> TagTable();

}  // namespace kri

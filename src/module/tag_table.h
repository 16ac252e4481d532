// The module's tags: one static table of (name key, handler) that the entry's dispatch
// and the preferences page both walk. Nothing else lists the tags. The table ends with a
// record whose handler is null.
//
// Thread rules: built when the module is loaded, read-only afterwards.
#pragma once

#include "tags/tag_record.h"

namespace kri {

// The tags in table order, ended by a record with a null handler.
const TagRecord* TagTable();

}  // namespace kri

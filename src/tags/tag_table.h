// The module's tags: one static table of (name key, handler) that the entry's dispatch
// and the preferences page both walk. Nothing else lists the tags. The table ends with a
// record whose handler is null.
//
// Thread rules: built when the module is loaded, read-only afterwards.
#pragma once

#include <cstdint>

#include "foundation/name_key.h"
#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// A tag handler reads its parameters from the host, puts its HTML into output (which the
// entry hands over empty) and returns 0, or a result code after sending an error report.
using TagHandler = std::uint32_t (*)(KRIRequest& request, KRIString& output);

struct TagRecord {
    KRINameKey key;  // case-insensitive key of the tag's name
    TagHandler handler;
};

// The tags in table order, ended by a record with a null handler.
const TagRecord* TagTable();

}  // namespace kri

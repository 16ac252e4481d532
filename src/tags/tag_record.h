// What the module keeps of each of its tags: the tag's name key and the handler that
// serves it. The module's table of these records lives above the tags, in
// module/tag_table.h; the pieces here that walk the tags (the preferences page) are
// handed the table.
//
// Thread rules: a record is constant once made.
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
    KRINameKey key;      // case-insensitive key of the tag's name
    TagHandler handler;  // never null
};

}  // namespace kri

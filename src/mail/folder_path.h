// The path of a file named name inside folder, joined with the platform's separator
// (none is added when folder already ends with one). The mail threads keep their
// message files and the report secret in the log folder.
//
// Thread rules: a pure function.
#pragma once

#include "foundation/text_string.h"
#include "platform/path.h"

namespace kri {

inline KRIString FolderPath(const KRIString& folder, const KRIString& name) {
    KRIString path = folder;
    if (!path.IsEmpty() && !path.EndsWith(KRIString(platform::kPathSeparator)))
        path += platform::kPathSeparator;
    return path + name;
}

}  // namespace kri

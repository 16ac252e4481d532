// The path of a file named name inside folder, joined with the platform's separator
// (none is added when folder already ends with one). The mail threads keep their
// message files and the report secret in the log folder; an empty folder names no
// place, so that nothing lands in whatever the process's current folder is.
//
// Thread rules: a pure function.
#pragma once

#include "foundation/text_string.h"
#include "platform/path.h"

namespace kri {

// False, leaving path unchanged, when folder is empty.
inline bool FolderPath(const KRIString& folder, const KRIString& name, KRIString& path) {
    if (folder.IsEmpty()) return false;
    path = folder;
    if (!path.EndsWith(KRIString(platform::kPathSeparator))) path += platform::kPathSeparator;
    path += name;
    return true;
}

}  // namespace kri

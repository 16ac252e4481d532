// JoinPath: the path of an item named name inside folder, joined with the platform's
// separator (none is added when folder ends with one already). The mail store keeps its
// message files and the report secret in the log folder, and the login files and
// attachments lie in the module folder; an empty folder names no place, so that nothing
// lands in whatever the process's current folder happens to be.
//
// Thread rules: a pure function.
#pragma once

#include "foundation/text_string.h"
#include "platform/path.h"

namespace kri::files {

// False, leaving path unchanged, when folder is empty.
inline bool JoinPath(const KRIString& folder, const KRIString& name, KRIString& path) {
    if (folder.IsEmpty()) return false;
    path = folder;
    if (!path.EndsWith(KRIString(platform::kPathSeparator))) path += platform::kPathSeparator;
    path += name;
    return true;
}

}  // namespace kri::files

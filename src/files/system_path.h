// The view of a text the platform layer is given as a path (platform/path.h): all of its
// bytes, so that a NUL inside names nothing instead of the item its first part names.
// Every path of the files folder reaches the system through it, and every other folder
// reaches the disk through the files folder.
//
// Thread rules: pure function; the view is valid while the text is unchanged.
#pragma once

#include "foundation/text_string.h"
#include "platform/path.h"

namespace kri {

inline platform::PathView SystemPath(const KRIString& path) {
    return platform::PathView(path.CStr(), path.Length());
}

}  // namespace kri

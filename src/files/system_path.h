// The view of a text the platform layer is given as a path (platform/path.h): all of its
// bytes, so that a NUL inside names nothing instead of the item its first part names. The
// files folder, the mail store and the tags hand every path to the system through it.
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

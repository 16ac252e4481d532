// The text the system is given for a path. A path holding a NUL byte names nothing: the
// system would stop reading it at the NUL and act on another path, so it gets no path at
// all and every call on it fails. Internal to the files folder.
//
// Thread rules: pure function; the pointer is valid while the text is unchanged.
#pragma once

#include <cstring>

#include "foundation/text_string.h"

namespace kri {

inline const char* SystemPath(const KRIString& path) {
    if (std::memchr(path.CStr(), '\0', path.Length()) != nullptr) return nullptr;
    return path.CStr();
}

}  // namespace kri

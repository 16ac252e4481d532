// Conversion between the module's texts, which hold paths as UTF-8, and the UTF-16 of
// the Windows "W" calls. Invalid UTF-8 converts to nothing, so a damaged path names no
// file rather than a wrong one. Nothing here throws.
//
// Thread rules: pure functions.
#pragma once

#include <cstddef>
#include <string>

#include "platform/path.h"

namespace kri::platform {

// Sets wide to the path in UTF-16. Returns false, leaving wide empty, for a path that is
// not usable (empty, or holding a NUL), invalid UTF-8, or when memory runs out.
bool ToWide(PathView utf8, std::wstring& wide);

// Writes wide as NUL-terminated UTF-8 into out. Returns false when it does not fit in
// size bytes or holds an unpaired surrogate.
bool ToUtf8(const wchar_t* wide, char* out, std::size_t size);

}  // namespace kri::platform

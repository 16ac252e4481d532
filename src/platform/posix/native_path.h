// NativePath: a PathView as the NUL-terminated text the POSIX calls take. A view that is
// not usable (empty, or holding a NUL) gives no text, so the call made with it fails.
// Short paths are copied into the object, longer ones into a block of the C heap, so
// making one never raises.
//
// Thread rules: one object per call, on the calling thread. Not copyable: it may own a
// block of the heap.
#pragma once

#include <cstddef>

#include "platform/path.h"

namespace kri::platform {

class NativePath {
 public:
    explicit NativePath(PathView path);
    ~NativePath();
    NativePath(const NativePath&) = delete;
    NativePath& operator=(const NativePath&) = delete;

    // The text, or null when the view is not usable or the heap refused a long one.
    const char* CStr() const { return text_; }

 private:
    // Paths up to this many bytes need no heap block: nearly every path the module uses.
    static constexpr std::size_t kInlineLength = 255;

    char inline_[kInlineLength + 1];
    char* heap_ = nullptr;
    const char* text_ = nullptr;
};

}  // namespace kri::platform

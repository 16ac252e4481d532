#include "platform/posix/native_path.h"

#include <cstdlib>
#include <cstring>

namespace kri::platform {

NativePath::NativePath(PathView path) {
    if (!path.IsUsable()) return;
    const std::size_t length = path.Length();
    char* text = inline_;
    if (length > kInlineLength) {
        heap_ = static_cast<char*>(std::malloc(length + 1));
        if (heap_ == nullptr) return;
        text = heap_;
    }
    std::memcpy(text, path.Bytes(), length);
    text[length] = '\0';
    text_ = text;
}

NativePath::~NativePath() { std::free(heap_); }

}  // namespace kri::platform

// UTF-8 and UTF-16 through MultiByteToWideChar and WideCharToMultiByte.
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace kri::platform {

bool ToWide(PathView utf8, std::wstring& wide) {
    wide.clear();
    if (!utf8.IsUsable() || utf8.Length() > INT_MAX) {
        return false;
    }
    const int bytes = static_cast<int>(utf8.Length());
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.Bytes(), bytes, nullptr, 0);
    if (units <= 0) {
        return false;
    }
    // Inside the module the allocation operators raise the module's own memory exception,
    // not std::bad_alloc, so whatever a refused allocation raises is caught.
    try {
        wide.resize(static_cast<std::size_t>(units));
    } catch (...) {
        return false;
    }
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.Bytes(), bytes, wide.data(),
                            units) != units) {
        wide.clear();
        return false;
    }
    return true;
}

bool ToUtf8(const wchar_t* wide, char* out, std::size_t size) {
    if (wide == nullptr || out == nullptr || size == 0) {
        return false;
    }
    const int room = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
    // The count -1 converts the terminating NUL too.
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, out, room, nullptr,
                               nullptr) > 0;
}

}  // namespace kri::platform

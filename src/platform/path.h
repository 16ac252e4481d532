// Paths as the platform layer takes them. PathView is the one way a path reaches the
// system: its bytes and their count, with no NUL needed after them. Every call that takes
// one fails on an empty path and on one that holds a NUL byte: the system would read such
// a path only up to the NUL and act on whatever item its first part names.
//
// The path separator is that of the operating system the module runs on. Code that joins
// or splits paths uses kPathSeparator, and tests build their expected paths with it, so
// they hold on every platform.
//
// Thread rules: constants and plain values; what a view points to must stay unchanged
// while the view is used.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace kri::platform {

#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A path's bytes and their count, borrowed from the caller. Intentionally copyable.
class PathView {
 public:
    // The empty path, which names nothing.
    constexpr PathView() = default;
    constexpr PathView(const char* bytes, std::size_t length)
        : bytes_(length == 0 ? nullptr : bytes), length_(bytes == nullptr ? 0 : length) {}
    // The whole of text. Explicit, so that a text's NUL-terminated bytes are never taken
    // for the path by accident: the caller says which bytes the path is.
    constexpr explicit PathView(std::string_view text) : PathView(text.data(), text.size()) {}

    const char* Bytes() const { return bytes_; }
    std::size_t Length() const { return length_; }

    // Whether the system may be given the path: it is not empty and holds no NUL byte.
    bool IsUsable() const {
        return length_ != 0 && std::memchr(bytes_, '\0', length_) == nullptr;
    }

 private:
    const char* bytes_ = nullptr;
    std::size_t length_ = 0;
};

}  // namespace kri::platform

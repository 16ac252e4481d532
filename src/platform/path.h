// The path separator of the operating system the module runs on. Paths are handed to
// the system as they are; code that joins or splits paths uses this constant, and tests
// build their expected paths with it, so they hold on every platform.
//
// Thread rules: constants only.
#pragma once

namespace kri::platform {

#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

}  // namespace kri::platform

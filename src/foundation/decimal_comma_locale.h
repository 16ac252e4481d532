// kDecimalCommaLocale: a locale whose decimal point is a comma, by the name the
// platform's C library knows it by, for the tests that number texts ignore the process
// locale. On Debian scripts/bootstrap installs it (locales-all).
//
// Thread rules: a constant.
#pragma once

namespace kri {

#if defined(_WIN32)
inline constexpr const char* kDecimalCommaLocale = "German_Germany.1252";
#else
inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";
#endif

}  // namespace kri

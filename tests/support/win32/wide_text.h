// The UTF-16 form of a UTF-8 text, for the wide Windows calls of the test support.
//
// Thread rules: a pure function.
#pragma once

#include <windows.h>

#include <string>

namespace kri::test {

inline std::wstring Wide(const std::string& text) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(units > 0 ? units : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), units);
    wide.resize(wide.size() - 1);
    return wide;
}

}  // namespace kri::test

// Helpers for the files tests: paths written with "/" in the tests become paths with the
// platform's separator, and a test folder's paths become module texts.
//
// Thread rules: pure functions. Used by *_test.cpp only.
#pragma once

#include <string>

#include "foundation/text_string.h"
#include "platform/path.h"
#include "platform/test_folder.h"

namespace kri::testing {

inline std::string Native(std::string path) {
    for (char& c : path) {
        if (c == '/') c = platform::kPathSeparator;
    }
    return path;
}

inline KRIString Text(const std::string& text) {
    return KRIString(text.data(), static_cast<std::uint32_t>(text.size()));
}

inline std::string StdString(const KRIString& text) { return std::string(text.CStr(), text.Length()); }

// The path of name in folder, as a module text; "/" in name is the platform separator.
inline KRIString PathIn(const platform::TestFolder& folder, const std::string& name) {
    return Text(folder.Path(Native(name)));
}

}  // namespace kri::testing

// Conversions between KRIString and std::string for the mail tests, so that table rows
// can hold any bytes and failures print readably.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text_string.h"

namespace kri::testing {

inline KRIString Text(const std::string& bytes) {
    return KRIString(bytes.data(), std::uint32_t(bytes.size()));
}
inline std::string Bytes(const KRIString& text) { return std::string(text.CStr(), text.Length()); }

}  // namespace kri::testing

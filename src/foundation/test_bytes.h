// Byte helpers for the unit tests: known-answer vectors are written as hex text, as
// their sources print them, and failures print bytes the same way; conversions between
// the standard containers the tests compare and the module's buffers and texts.
//
// Thread rules: pure functions. Used by *_test.cpp only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/text_string.h"

namespace kri::testing {

// Bytes of a hex text; spaces between digit pairs are ignored.
inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else continue;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

// Upper-case hex of n bytes, no separators.
inline std::string ToHex(const std::uint8_t* data, std::size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

inline std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// n bytes of a fixed pattern that repeats only every 256 bytes.
inline std::vector<std::uint8_t> Sample(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

inline KRIBuffer BufferOf(const std::vector<std::uint8_t>& bytes) {
    KRIBuffer buffer(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), buffer.Data());
    return buffer;
}

inline KRIBuffer BufferOf(const std::string& text) { return BufferOf(BytesOf(text)); }

inline std::vector<std::uint8_t> BytesOf(const KRIBuffer& buffer) {
    return std::vector<std::uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

inline std::string StdString(const KRIString& text) {
    return std::string(text.CStr(), text.Length());
}

inline KRIString TextOf(const std::string& text) {
    return KRIString(text.data(), static_cast<std::uint32_t>(text.size()));
}

}  // namespace kri::testing

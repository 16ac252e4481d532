// Comparing check values (modification detection codes) in time that does not depend on
// where they differ, so a forger learns nothing from how long a refusal takes.
//
// Thread rules: pure functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

// True when the n bytes at a and at b are the same.
inline bool ConstantTimeEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < n; ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}

}  // namespace kri

// The CAST-128 substitution boxes of RFC 2144 Appendix A, indexed [box - 1][byte].
// Internal to the crypto folder.
//
// Thread rules: constant data.
#pragma once

#include <cstdint>

namespace kri {

extern const std::uint32_t kCast5SBoxes[8][256];

}  // namespace kri

// The string-to-key of OpenPGP (RFC 2440 section 3.6.1.2, RFC 4880 section 3.7.1.2) in
// the one form the module derives keys with: salted, with SHA-1. The key is the digest of
// the 8 salt bytes followed by every byte of the pass phrase; there is no iteration count
// and no encrypted session key, so the digest itself is the message key.
//
// Thread rules: no shared state.
#pragma once

#include <cstdint>

#include "foundation/kri_buffer.h"
#include "foundation/text_string.h"

namespace kri {

// String-to-key specifier types (RFC 2440 section 3.6.1).
inline constexpr std::uint8_t kS2kSimple = 0;
inline constexpr std::uint8_t kS2kSalted = 1;
inline constexpr std::uint8_t kS2kIteratedSalted = 3;
// OpenPGP hash algorithm identifiers (RFC 2440 section 9.4): 1 MD5, 2 SHA-1, ... 7.
inline constexpr std::uint8_t kHashSha1 = 2;
inline constexpr std::uint32_t kSaltSize = 8;

// Sets key to the 20-byte salted SHA-1 key of passPhrase with the first 8 bytes of salt.
// Any other specifier or hash, or a salt of fewer than 8 bytes, leaves key unchanged.
// The copy of the pass phrase made on the way is wiped.
void StringToKey(const KRIString& passPhrase, std::uint8_t specifier, std::uint8_t hash,
                 const KRIBuffer& salt, KRIBuffer& key);

}  // namespace kri

// HMAC-SHA-1 (RFC 2104) with the module's own SHA-1: the check value that proves a
// status report comes from this module's mail threads.
//
// Thread rules: pure function; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/sha1.h"

namespace kri {

// Writes the HMAC of the n bytes of message under the keyLength bytes of key. A key
// longer than the 64-byte SHA-1 block is hashed first, as RFC 2104 section 2 says.
void HmacSha1(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* message,
              std::size_t n, std::uint8_t mac[kSha1DigestSize]);

}  // namespace kri

// The body of a symmetrically encrypted integrity-protected data packet (RFC 4880
// section 5.13, tag 18): a version byte 1, then under cipher feedback from a zero vector
// a random prefix (one cipher block and a repeat of its last two bytes, a quick check of
// the key), the packets, and a modification detection code packet (section 5.14: the
// bytes D3 14 and the SHA-1 of everything before its hash, the prefix included).
//
// The code is checked over the whole plaintext before any of it is handed on, so an
// altered message gives nothing, however little was altered.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstdint>

#include "foundation/buffer.h"

namespace kri {

enum class ProtectedStatus {
    kOk,
    kDamaged,             // too short to hold prefix and code
    kUnsupportedVersion,  // a version other than 1
    kWrongKey,            // the prefix's quick check fails
    kIntegrityFailed,     // the detection code is missing or does not match
};

// Decrypts body under the cipher and key (PgpCipher::KeySize(cipher) bytes; the cipher
// one PgpCipher has) and sets packets to what lies between prefix and code.
ProtectedStatus OpenProtectedData(const KRIBuffer& body, std::uint8_t cipher,
                                  const std::uint8_t* key, KRIBuffer& packets);

// The body that protects packets under the cipher and key, its prefix from the operating
// system's random source. False, leaving body alone, when that source fails.
bool SealProtectedData(const KRIBuffer& packets, std::uint8_t cipher, const std::uint8_t* key,
                       KRIBuffer& body);

}  // namespace kri

// The OpenPGP variant of cipher feedback mode (RFC 2440 section 12.8, RFC 4880 section
// 13.9) over CAST-128, on raw bytes.
//
// The initialisation vector is 8 zero bytes. Encryption writes a 10-byte prefix, 8 random
// bytes and a repeat of the last two as a check, then resynchronises on ciphertext bytes
// 3 to 10 and encrypts the data in whole blocks: a final partial block is filled up with
// the pad byte, so the ciphertext is 10 + 8 * ceil(n / 8) bytes. Decryption verifies the
// check bytes and decrypts whatever follows the prefix, a final partial block included.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/cast5_block.h"

namespace kri {

inline constexpr std::size_t kCfbPrefixSize = 10;
inline constexpr std::size_t kCfbRandomSize = 8;

// 10 + 8 * ceil(n / 8).
std::size_t CfbEncryptedSize(std::size_t n);

// n - 10, or 0 when n is below 10.
std::size_t CfbDecryptedSize(std::size_t n);

// Encrypts the n bytes at in. REQUIRES: out has room for CfbEncryptedSize(n) bytes and
// does not overlap in.
void CfbEncrypt(const Cast5Schedule& schedule, const std::uint8_t random[kCfbRandomSize],
                std::uint8_t padByte, const std::uint8_t* in, std::size_t n, std::uint8_t* out);

// Decrypts the n bytes at in into CfbDecryptedSize(n) bytes at out. Returns false, writing
// nothing, when n is below 10 or the check bytes do not match (a wrong key, in all but
// 1 of 65536 cases). REQUIRES: out has room for CfbDecryptedSize(n) bytes and does not
// overlap in.
bool CfbDecrypt(const Cast5Schedule& schedule, const std::uint8_t* in, std::size_t n,
                std::uint8_t* out);

}  // namespace kri

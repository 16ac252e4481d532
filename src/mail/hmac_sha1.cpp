/*
 * Computes the check value with two SHA-1 passes: one over the padded key and the message, one
 * over the key padded differently and the first digest.
 */
#include "mail/hmac_sha1.h"

#include <cstring>
#include <vector>

#include "crypto/secure_wipe.h"

namespace kri {
namespace {

constexpr std::size_t kBlockSize = 64;
constexpr std::uint8_t kInnerPad = 0x36;
constexpr std::uint8_t kOuterPad = 0x5C;

}  // namespace

void HmacSha1(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* message,
              std::size_t n, std::uint8_t mac[kSha1DigestSize]) {
    // The zero fill pads the key to a full block: a 4-byte key is followed by 60 zeros, a hashed
    // one by 44.
    std::uint8_t block[kBlockSize] = {};
    if (keyLength > kBlockSize) {
        Sha1(key, keyLength, block);
    } else if (keyLength > 0) {
        std::memcpy(block, key, keyLength);
    }

    std::vector<std::uint8_t> inner(kBlockSize + n);
    for (std::size_t i = 0; i < kBlockSize; ++i) inner[i] = block[i] ^ kInnerPad;
    // The length checks here and above allow null pointers with a length of 0.
    if (n > 0) std::memcpy(inner.data() + kBlockSize, message, n);
    std::uint8_t innerDigest[kSha1DigestSize];
    Sha1(inner.data(), inner.size(), innerDigest);

    std::uint8_t outer[kBlockSize + kSha1DigestSize];
    for (std::size_t i = 0; i < kBlockSize; ++i) outer[i] = block[i] ^ kOuterPad;
    std::memcpy(outer + kBlockSize, innerDigest, kSha1DigestSize);
    Sha1(outer, sizeof outer, mac);

    SecureWipe(block, sizeof block);
    // Only the first block of inner comes from the key; the message follows it.
    SecureWipe(inner.data(), kBlockSize);
    SecureWipe(outer, kBlockSize);
}

}  // namespace kri

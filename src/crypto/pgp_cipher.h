// PgpCipher: a block cipher an OpenPGP message names (RFC 4880 section 9.2) that the
// module has, keyed, run in the cipher feedback mode of integrity-protected data and of
// encrypted session keys (section 13.9 without the resynchronisation step): CAST5 (3),
// AES-128 (7), AES-192 (8), AES-256 (9). The initialisation vector is all zeros.
//
// Thread rules: an object is used by one thread at a time. The key schedule is wiped
// when it goes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/aes.h"
#include "crypto/cast5_block.h"

namespace kri {

inline constexpr std::uint8_t kCipherCast5 = 3;
inline constexpr std::uint8_t kCipherAes128 = 7;
inline constexpr std::uint8_t kCipherAes192 = 8;
inline constexpr std::uint8_t kCipherAes256 = 9;

inline constexpr std::size_t kLargestCipherBlock = 16;
inline constexpr std::size_t kLargestCipherKey = 32;

class PgpCipher {
 public:
    // The key size of the algorithm in bytes, or 0 when the module does not have it.
    static std::size_t KeySize(std::uint8_t algorithm);
    static std::size_t BlockSize(std::uint8_t algorithm);

    // REQUIRES: KeySize(algorithm) > 0 and key holds that many bytes.
    PgpCipher(std::uint8_t algorithm, const std::uint8_t* key);
    ~PgpCipher();
    PgpCipher(const PgpCipher&) = delete;
    PgpCipher& operator=(const PgpCipher&) = delete;

    std::size_t BlockSize() const { return blockSize_; }

    // Cipher feedback over the n bytes at data, in place.
    void CfbEncrypt(std::uint8_t* data, std::size_t n) const;
    void CfbDecrypt(std::uint8_t* data, std::size_t n) const;

 private:
    bool aes_;
    std::size_t blockSize_;
    AesSchedule aesSchedule_;
    Cast5Schedule cast5Schedule_;
};

}  // namespace kri

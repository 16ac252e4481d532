// PgpHash: a running digest of one of the hashes an OpenPGP message may name (RFC 4880
// section 9.4) that the module has: SHA-1, SHA-224, SHA-256, SHA-384 and SHA-512.
//
// Thread rules: an object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "crypto/sha1.h"
#include "crypto/sha256.h"
#include "crypto/sha512.h"

namespace kri {

// OpenPGP hash algorithm identifiers.
inline constexpr std::uint8_t kHashSha1 = 2;
inline constexpr std::uint8_t kHashSha256 = 8;
inline constexpr std::uint8_t kHashSha384 = 9;
inline constexpr std::uint8_t kHashSha512 = 10;
inline constexpr std::uint8_t kHashSha224 = 11;

inline constexpr std::size_t kLargestDigest = 64;

class PgpHash {
 public:
    // True for the identifiers above.
    static bool Supported(std::uint8_t algorithm);

    // REQUIRES: Supported(algorithm).
    explicit PgpHash(std::uint8_t algorithm);

    void Update(const std::uint8_t* data, std::size_t n);
    // Writes DigestSize() bytes; the object is spent.
    void Finish(std::uint8_t* digest);
    std::size_t DigestSize() const { return size_; }

 private:
    std::variant<Sha1Context, Sha256Context, Sha512Context> context_;
    std::size_t size_;
};

}  // namespace kri

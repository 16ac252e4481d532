// SHA-512 and SHA-384, the message digests of FIPS 180-4 (sections 6.4 and 6.5), taken in
// pieces, in portable C++. The reader accepts them in a message's string-to-key.
//
// Thread rules: a context is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/digest_context.h"

namespace kri {

inline constexpr std::size_t kSha512DigestSize = 64;
inline constexpr std::size_t kSha384DigestSize = 48;

// Update as often as needed, then Finish once. SHA-384 is SHA-512 from other initial
// values, cut to 48 bytes.
class Sha512Context {
 public:
    enum class Variant { kSha512, kSha384 };

    explicit Sha512Context(Variant variant = Variant::kSha512);

    void Update(const std::uint8_t* data, std::size_t n) { context_.Update(data, n); }
    // Writes DigestSize() bytes.
    void Finish(std::uint8_t* digest) { context_.Finish(digest, size_); }
    std::size_t DigestSize() const { return size_; }

 private:
    DigestContext<std::uint64_t, 8, 128> context_;
    std::size_t size_;
};

}  // namespace kri

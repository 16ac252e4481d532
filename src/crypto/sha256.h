// SHA-256 and SHA-224, the message digests of FIPS 180-4 (sections 6.2 and 6.3), over a
// whole input or in pieces. The string-to-key of the messages kriPGP writes hashes with
// SHA-256; the reader takes either for its string-to-key.
//
// The same two engines as SHA-1 (sha1.h): portable C++ and the x86 SHA extensions, the
// latter chosen at run time when the processor has them.
//
// Thread rules: the functions are safe from any thread; a context is used by one thread
// at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/digest_context.h"
#include "crypto/sha1.h"

namespace kri {

inline constexpr std::size_t kSha256DigestSize = 32;
inline constexpr std::size_t kSha224DigestSize = 28;

using Sha256Engine = Sha1Engine;

bool Sha256EngineAvailable(Sha256Engine engine);

// Writes the 32-byte digest of the n bytes at data. data may be null when n is 0.
void Sha256(const std::uint8_t* data, std::size_t n, std::uint8_t digest[kSha256DigestSize]);

// A digest taken in pieces: Update as often as needed, then Finish once. SHA-224 is
// SHA-256 from other initial values, cut to 28 bytes.
class Sha256Context {
 public:
    enum class Variant { kSha256, kSha224 };

    explicit Sha256Context(Variant variant = Variant::kSha256);
    // REQUIRES: Sha256EngineAvailable(engine).
    Sha256Context(Variant variant, Sha256Engine engine);

    void Update(const std::uint8_t* data, std::size_t n) { context_.Update(data, n); }
    // Writes DigestSize() bytes.
    void Finish(std::uint8_t* digest) { context_.Finish(digest, size_); }
    std::size_t DigestSize() const { return size_; }

 private:
    DigestContext<std::uint32_t, 8, 64> context_;
    std::size_t size_;
};

}  // namespace kri

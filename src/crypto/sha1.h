// SHA-1, the message digest of FIPS 180-1 (FIPS 180-4 section 6.1), over a whole input in
// one call or in pieces through Sha1Context.
//
// The string-to-key of the pass-phrase messages and the modification detection code of
// integrity-protected messages use it. Two engines compute the same digest: portable
// C++ and the x86 SHA extensions; the default picks the extensions at run time when the
// processor has them, and the engine forms let tests and benchmarks name one.
//
// Thread rules: the functions are safe to call from any thread at the same time; a
// context is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/digest_context.h"

namespace kri {

inline constexpr std::size_t kSha1DigestSize = 20;

enum class Sha1Engine {
    kPortable,       // plain C++, every processor
    kShaExtensions,  // the x86 SHA instructions, only where the processor has them
};

// True when this processor can run the engine.
bool Sha1EngineAvailable(Sha1Engine engine);

// Writes the digest of the n bytes at data to digest, five 32-bit words, most significant
// byte first. data may be null when n is 0.
void Sha1(const std::uint8_t* data, std::size_t n, std::uint8_t digest[kSha1DigestSize]);

// The same with a chosen engine. REQUIRES: Sha1EngineAvailable(engine).
void Sha1With(Sha1Engine engine, const std::uint8_t* data, std::size_t n,
              std::uint8_t digest[kSha1DigestSize]);

// A digest taken in pieces: Update as often as needed, then Finish once.
class Sha1Context {
 public:
    Sha1Context();
    // REQUIRES: Sha1EngineAvailable(engine).
    explicit Sha1Context(Sha1Engine engine);

    void Update(const std::uint8_t* data, std::size_t n) { context_.Update(data, n); }
    void Finish(std::uint8_t digest[kSha1DigestSize]) { context_.Finish(digest, kSha1DigestSize); }

 private:
    DigestContext<std::uint32_t, 5, 64> context_;
};

}  // namespace kri

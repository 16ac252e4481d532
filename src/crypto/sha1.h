// SHA-1, the message digest of FIPS 180-1, in one call over a whole input.
//
// The string-to-key of the pass-phrase messages is its one user in the module. Two
// engines compute the same digest: portable C++ and the x86 SHA extensions; Sha1 picks
// the extensions at run time when the processor has them, and Sha1With lets tests and
// benchmarks name an engine.
//
// Thread rules: all functions are safe to call from any thread at the same time.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace kri

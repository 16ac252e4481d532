// The SHA-256 compression function (FIPS 180-4 section 6.2.2) over whole 64-byte blocks,
// in the two engines sha256.cpp chooses between, and its round constants (section
// 4.2.2: the first 32 bits of the fractional parts of the cube roots of the first 64
// primes). Internal to the crypto folder.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

using Sha256BlockFunction = void (*)(std::uint32_t state[8], const std::uint8_t* blocks,
                                     std::size_t count);

extern const std::uint32_t kSha256RoundConstants[64];

void Sha256BlocksPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count);

// The block function of the x86 SHA extensions, or null when this processor (or this
// build's target) has none.
Sha256BlockFunction Sha256ShaExtensionBlocks();

}  // namespace kri

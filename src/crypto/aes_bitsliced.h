// The portable AES engine: the state of up to four blocks held as eight 64-bit planes,
// plane j holding bit j of every byte (bit 16 * block + byte index), so that SubBytes is
// arithmetic in GF(2^8) done with AND and XOR on whole planes, and ShiftRows and
// MixColumns are shifts and masks. Nothing is ever looked up by a secret index.
// Internal to the crypto folder.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/aes.h"

namespace kri {

inline constexpr std::size_t kAesSlicedBlocks = 4;

// Bit-plane form of count (at most four) blocks of 16 bytes; missing blocks are zero.
void AesSlice(const std::uint8_t* in, std::size_t count, std::uint64_t planes[8]);
void AesUnslice(const std::uint64_t planes[8], std::size_t count, std::uint8_t* out);

// The S-box applied to every byte the planes hold: inversion in GF(2^8) modulo
// x^8 + x^4 + x^3 + x + 1, then the affine map of FIPS 197 section 5.1.1.
void AesSubBytesSliced(std::uint64_t planes[8]);

// Encrypts count (any number) independent blocks, four at a time.
void AesEncryptBlocksSliced(const AesSchedule& schedule, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t count);

// The instruction engine's operations, or null when the processor (or this build's
// target) has no AES instructions.
const AesFunctions* AesInstructionFunctions();

}  // namespace kri

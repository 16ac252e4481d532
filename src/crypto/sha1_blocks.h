// The SHA-1 compression function (FIPS 180-1, section 7) over whole 64-byte blocks, in
// the two engines that sha1.cpp chooses between. Internal to the crypto folder.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

// Folds count consecutive 64-byte blocks into the five-word chaining state.
using Sha1BlockFunction = void (*)(std::uint32_t state[5], const std::uint8_t* blocks,
                                   std::size_t count);

void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count);

// The block function of the x86 SHA extensions, or null when this processor (or this
// build's target) has none.
Sha1BlockFunction Sha1ShaExtensionBlocks();

}  // namespace kri

// SHA-1 compression in portable C++ (FIPS 180-1, sections 5 to 7).
#include "crypto/sha1_blocks.h"

#include <bit>

#include "crypto/byte_order.h"

namespace kri {
namespace {

// f(t; B, C, D) + K(t) of FIPS 180-1 section 5 for step t, 0..79.
std::uint32_t StepFunction(int t, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    if (t < 20) return ((b & c) | (~b & d)) + 0x5A827999u;
    if (t < 40) return (b ^ c ^ d) + 0x6ED9EBA1u;
    if (t < 60) return ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDCu;
    return (b ^ c ^ d) + 0xCA62C1D6u;
}

void CompressBlock(std::uint32_t state[5], const std::uint8_t* block) {
    // The message schedule W(t) lives in a 16-word ring (FIPS 180-1, section 8).
    std::uint32_t w[16];
    for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian32(block + 4 * t);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int t = 0; t < 80; ++t) {
        if (t >= 16) {
            w[t & 15] =
                std::rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[t & 15], 1);
        }
        const std::uint32_t next = std::rotl(a, 5) + StepFunction(t, b, c, d) + e + w[t & 15];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

}  // namespace

void Sha1BlocksPortable(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) CompressBlock(state, blocks + 64 * i);
}

}  // namespace kri

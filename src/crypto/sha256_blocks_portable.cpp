// SHA-256 compression in portable C++ (FIPS 180-4 sections 4.1.2, 6.2.2).
#include <bit>

#include "crypto/byte_order.h"
#include "crypto/sha256_blocks.h"
#include "crypto/sha2_rounds.h"

namespace kri {

// The header's extern declaration gives this const table external linkage, which the x86 engine
// relies on. That engine reads four entries at a time from 4 * g, so its last group, g = 15, takes
// entries 60 to 63; order and length must both stay as they are.
const std::uint32_t kSha256RoundConstants[64] = {
    0x428A2F98u, 0x71374491u, 0xB5C0FBCFu, 0xE9B5DBA5u, 0x3956C25Bu, 0x59F111F1u,
    0x923F82A4u, 0xAB1C5ED5u, 0xD807AA98u, 0x12835B01u, 0x243185BEu, 0x550C7DC3u,
    0x72BE5D74u, 0x80DEB1FEu, 0x9BDC06A7u, 0xC19BF174u, 0xE49B69C1u, 0xEFBE4786u,
    0x0FC19DC6u, 0x240CA1CCu, 0x2DE92C6Fu, 0x4A7484AAu, 0x5CB0A9DCu, 0x76F988DAu,
    0x983E5152u, 0xA831C66Du, 0xB00327C8u, 0xBF597FC7u, 0xC6E00BF3u, 0xD5A79147u,
    0x06CA6351u, 0x14292967u, 0x27B70A85u, 0x2E1B2138u, 0x4D2C6DFCu, 0x53380D13u,
    0x650A7354u, 0x766A0ABBu, 0x81C2C92Eu, 0x92722C85u, 0xA2BFE8A1u, 0xA81A664Bu,
    0xC24B8B70u, 0xC76C51A3u, 0xD192E819u, 0xD6990624u, 0xF40E3585u, 0x106AA070u,
    0x19A4C116u, 0x1E376C08u, 0x2748774Cu, 0x34B0BCB5u, 0x391C0CB3u, 0x4ED8AA4Au,
    0x5B9CCA4Fu, 0x682E6FF3u, 0x748F82EEu, 0x78A5636Fu, 0x84C87814u, 0x8CC70208u,
    0x90BEFFFAu, 0xA4506CEBu, 0xBEF9A3F7u, 0xC67178F2u,
};

namespace {

// Supplies what Sha2Compress needs for 32-bit words. All members are static, so the template uses
// them without an object.
struct Sha256Traits {
    using Word = std::uint32_t;
    static constexpr int kRounds = 64;
    static constexpr const Word* kConstants = kSha256RoundConstants;
    static Word Sum0(Word x) { return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22); }
    static Word Sum1(Word x) { return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25); }
    // The last term is a shift, not a rotation, so its low bits drop out: for x = 1 the result is
    // 0x02000000 ^ 0x00004000 ^ 0 = 0x02004000.
    static Word Small0(Word x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
    static Word Small1(Word x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }
    static Word Load(const std::uint8_t* p) { return LoadBigEndian32(p); }
};

}  // namespace

void Sha256BlocksPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
    // Blocks must go in order, since each starts from the state the one before it left. A count of
    // zero leaves the state unchanged.
    for (std::size_t i = 0; i < count; ++i) Sha2Compress<Sha256Traits>(state, blocks + 64 * i);
}

}  // namespace kri

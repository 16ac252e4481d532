// The compression function the SHA-2 family shares (FIPS 180-4 sections 6.2.2 and
// 6.4.2), over the word size and constants of one member: SHA-256 with 32-bit words and
// 64 rounds, SHA-512 with 64-bit words and 80. Internal to the crypto folder.
//
// Traits give Word, kRounds, the round constants kConstants, the four sigma functions of
// section 4.1 (Sum0, Sum1, Small0, Small1) and Load (a big-endian word).
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kri {

template <typename Traits>
void Sha2Compress(typename Traits::Word state[8], const std::uint8_t* block) {
    using Word = typename Traits::Word;
    // The message schedule W(t) lives in a 16-word ring.
    Word w[16];
    for (int t = 0; t < 16; ++t) w[t] = Traits::Load(block + sizeof(Word) * t);
    Word a = state[0], b = state[1], c = state[2], d = state[3];
    Word e = state[4], f = state[5], g = state[6], h = state[7];
#pragma GCC unroll 80
    for (int t = 0; t < Traits::kRounds; ++t) {
        if (t >= 16) {
            w[t & 15] += Traits::Small0(w[(t - 15) & 15]) + w[(t - 7) & 15] +
                         Traits::Small1(w[(t - 2) & 15]);
        }
        const Word t1 =
            h + Traits::Sum1(e) + ((e & f) ^ (~e & g)) + Traits::kConstants[t] + w[t & 15];
        const Word t2 = Traits::Sum0(a) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

}  // namespace kri

// SHA-256 compression with the x86 SHA extensions (SHA256RNDS2, SHA256MSG1/2).
//
// Only this function is compiled for the SHA, SSSE3 and SSE4.1 instruction sets; it is
// handed out only after cpuid reported them.
#include "crypto/cpu_features.h"
#include "crypto/sha256_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KRI_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))
#endif

namespace kri {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// The instructions keep the state as two registers, ABEF and CDGH (A in the highest
// lane). Each group of four rounds g takes the schedule words m(g) plus their constants;
// SHA256RNDS2 does two rounds with the low two lanes of its third operand, so the high
// two are moved down for the second pair. m(g) for g >= 4 comes from the four before it:
// W(t) = sigma1(W(t-2)) + W(t-7) + sigma0(W(t-15)) + W(t-16).
KRI_SHA_TARGET void Sha256BlocksShaNi(std::uint32_t state[8], const std::uint8_t* blocks,
                                      std::size_t count) {
    const __m128i wordsBigEndian = _mm_set_epi64x(0x0C0D0E0F08090A0BLL, 0x0405060700010203LL);
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abefAtStart = abef;
        const __m128i cdghAtStart = cdgh;
        __m128i m[4];
        for (int i = 0; i < 4; ++i) {
            m[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), wordsBigEndian);
        }
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            if (g >= 4) {
                const __m128i w7 = _mm_alignr_epi8(m[(g + 3) & 3], m[(g + 2) & 3], 4);
                m[g & 3] = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(m[g & 3], m[(g + 1) & 3]), w7),
                    m[(g + 3) & 3]);
            }
            const __m128i k =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + 4 * g));
            const __m128i wk = _mm_add_epi32(m[g & 3], k);
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(wk, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefAtStart);
        cdgh = _mm_add_epi32(cdgh, cdghAtStart);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace

Sha256BlockFunction Sha256ShaExtensionBlocks() {
    return CpuHasShaExtensions() ? &Sha256BlocksShaNi : nullptr;
}

#else

Sha256BlockFunction Sha256ShaExtensionBlocks() { return nullptr; }

#endif

}  // namespace kri

// SHA-1 compression with the x86 SHA extensions (SHA1RNDS4, SHA1NEXTE, SHA1MSG1/2).
//
// Only this function is compiled for the SHA, SSSE3 and SSE4.1 instruction sets; the rest
// of the module keeps the build's baseline, and the function is handed out only after the
// processor has reported the extensions through cpuid.
#include "crypto/sha1_blocks.h"

#include "crypto/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KRI_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))
#endif

namespace kri {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Four steps of one of the four step groups; SHA1RNDS4 takes the group as an immediate.
KRI_SHA_TARGET __m128i FourSteps(__m128i abcd, __m128i ePlusW, int group) {
    switch (group) {
        case 0: return _mm_sha1rnds4_epu32(abcd, ePlusW, 0);
        case 1: return _mm_sha1rnds4_epu32(abcd, ePlusW, 1);
        case 2: return _mm_sha1rnds4_epu32(abcd, ePlusW, 2);
        default: return _mm_sha1rnds4_epu32(abcd, ePlusW, 3);
    }
}

// The registers hold A..D with A in the highest lane and E in the highest lane of its
// own register, as the instructions expect. Each of the 20 four-step groups g uses the
// schedule words m(g); m(g) for g >= 4 is derived from the four before it.
KRI_SHA_TARGET void Sha1BlocksShaNi(std::uint32_t state[5], const std::uint8_t* blocks,
                                    std::size_t count) {
    const __m128i wordsBigEndian = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abcdAtStart = abcd;
        const __m128i eAtStart = e;
        __m128i m[4];
        for (int i = 0; i < 4; ++i) {
            m[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), wordsBigEndian);
        }
        __m128i ePlusW = _mm_add_epi32(e, m[0]);
        __m128i previous = abcd;
#pragma GCC unroll 20
        for (int g = 0; g < 20; ++g) {
            if (g >= 4) {
                m[g & 3] = _mm_sha1msg2_epu32(
                    _mm_xor_si128(_mm_sha1msg1_epu32(m[g & 3], m[(g + 1) & 3]), m[(g + 2) & 3]),
                    m[(g + 3) & 3]);
            }
            if (g >= 1) ePlusW = _mm_sha1nexte_epu32(previous, m[g & 3]);
            previous = abcd;
            abcd = FourSteps(abcd, ePlusW, g / 5);
        }
        e = _mm_sha1nexte_epu32(previous, eAtStart);
        abcd = _mm_add_epi32(abcd, abcdAtStart);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

}  // namespace

Sha1BlockFunction Sha1ShaExtensionBlocks() {
    return CpuHasShaExtensions() ? &Sha1BlocksShaNi : nullptr;
}

#else

Sha1BlockFunction Sha1ShaExtensionBlocks() { return nullptr; }

#endif

}  // namespace kri

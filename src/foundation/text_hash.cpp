#include "foundation/text_hash.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KRI_HAVE_CLMUL 1
#endif

namespace kri {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;
constexpr int kSlices = 16;

// table[0] is the classic byte-at-a-time table; table[k][b] is the CRC of byte b followed
// by k zero bytes, which lets the loop fold sixteen bytes per step.
using SliceTables = std::array<std::array<std::uint32_t, 256>, kSlices>;

constexpr SliceTables MakeTables() {
    SliceTables t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t r = b;
        for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ kPolynomial : r >> 1;
        t[0][b] = r;
    }
    for (int k = 1; k < kSlices; ++k)
        for (std::uint32_t b = 0; b < 256; ++b)
            t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
    return t;
}

constexpr SliceTables kTables = MakeTables();

constexpr std::uint64_t Repeat(std::uint8_t byte) { return 0x0101010101010101ull * byte; }

// Lower-cases the ASCII capitals among eight bytes at once: a byte gains 0x20 exactly
// when it lies in 'A'..'Z' (bytes 0x80..0xFF are left alone).
inline std::uint64_t LowerEight(std::uint64_t x) {
    const std::uint64_t low7 = x & Repeat(0x7F);
    const std::uint64_t atLeastA = low7 + Repeat(0x80 - 'A');
    const std::uint64_t aboveZ = low7 + Repeat(0x80 - 'Z' - 1);
    const std::uint64_t capital = atLeastA & ~aboveZ & ~x & Repeat(0x80);
    return x | (capital >> 2);
}

inline std::uint8_t LowerByte(std::uint8_t b) {
    return (b >= 'A' && b <= 'Z') ? std::uint8_t(b + 0x20) : b;
}

inline std::uint64_t LoadLittleEndian(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// The CRC contribution of eight bytes followed by `after` more bytes.
inline std::uint32_t SliceContribution(std::uint64_t word, int after) {
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) r ^= kTables[after + 7 - i][(word >> (8 * i)) & 0xFF];
    return r;
}

template <bool kCaseless>
std::uint32_t Register(std::uint32_t r, const std::uint8_t* p, std::size_t count) {
    for (; count >= kSlices; count -= kSlices, p += kSlices) {
        std::uint64_t first = LoadLittleEndian(p);
        std::uint64_t second = LoadLittleEndian(p + 8);
        if constexpr (kCaseless) {
            first = LowerEight(first);
            second = LowerEight(second);
        }
        first ^= r;
        r = SliceContribution(first, 8) ^ SliceContribution(second, 0);
    }
    for (; count > 0; --count, ++p) {
        const std::uint8_t b = kCaseless ? LowerByte(*p) : *p;
        r = kTables[0][(r ^ b) & 0xFF] ^ (r >> 8);
    }
    return r;
}

#ifdef KRI_HAVE_CLMUL
// Carry-less multiplication folds 64 bytes per step with four independent lanes, then one
// lane of 16 bytes per step; the last 16-byte lane is congruent to everything folded, so
// the table walk finishes from it. The constants are x^n mod P (bit-reflected) for the fold
// distances of 512 + 64, 512, 128 + 64 and 128 bits.
constexpr std::size_t kFoldMinimum = 64;

__attribute__((target("pclmul,sse2"))) inline __m128i Lower16(__m128i v) {
    const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)),
                                          _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
    return _mm_or_si128(v, _mm_and_si128(capital, _mm_set1_epi8(0x20)));
}

template <bool kCaseless>
__attribute__((target("pclmul,sse2"))) inline __m128i Load16(const std::uint8_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if constexpr (kCaseless) return Lower16(v);
    return v;
}

__attribute__((target("pclmul,sse2"))) inline __m128i Fold16(__m128i x, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

// REQUIRES: count >= kFoldMinimum. The register starts at 0.
template <bool kCaseless>
__attribute__((target("pclmul,sse2"))) std::uint32_t FoldRegister(const std::uint8_t* p,
                                                                  std::size_t count) {
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    __m128i x[4];
    for (int i = 0; i < 4; ++i) x[i] = Load16<kCaseless>(p + 16 * i);
    p += 64;
    count -= 64;
    for (; count >= 64; p += 64, count -= 64)
        for (int i = 0; i < 4; ++i)
            x[i] = _mm_xor_si128(Fold16(x[i], by64), Load16<kCaseless>(p + 16 * i));
    __m128i folded = x[0];
    for (int i = 1; i < 4; ++i) folded = _mm_xor_si128(Fold16(folded, by16), x[i]);
    for (; count >= 16; p += 16, count -= 16)
        folded = _mm_xor_si128(Fold16(folded, by16), Load16<kCaseless>(p));
    alignas(16) std::uint8_t lane[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lane), folded);
    // The lane is already case-folded; only the unfolded tail still needs it.
    return Register<kCaseless>(Register<false>(0, lane, 16), p, count);
}

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return has;
}
#endif

template <bool kCaseless>
std::uint32_t Crc(const void* bytes, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
#ifdef KRI_HAVE_CLMUL
    if (count >= kFoldMinimum && HasCarrylessMultiply()) return ~FoldRegister<kCaseless>(p, count);
#endif
    return ~Register<kCaseless>(0, p, count);
}

}  // namespace

std::uint32_t TextHash(const void* bytes, std::size_t count) { return Crc<false>(bytes, count); }

std::uint32_t TextHashCaseless(const void* bytes, std::size_t count) {
    return Crc<true>(bytes, count);
}

namespace detail {

std::uint32_t PortableTextHash(const void* bytes, std::size_t count, bool caseless) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    return ~(caseless ? Register<true>(0, p, count) : Register<false>(0, p, count));
}

}  // namespace detail

}  // namespace kri

#include "foundation/text_hash.h"

#include <array>
#include <cstring>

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
inline std::uint32_t Fold(std::uint64_t word, int after) {
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) r ^= kTables[after + 7 - i][(word >> (8 * i)) & 0xFF];
    return r;
}

template <bool kCaseless>
std::uint32_t Crc(const void* bytes, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t r = 0;
    for (; count >= kSlices; count -= kSlices, p += kSlices) {
        std::uint64_t first = LoadLittleEndian(p);
        std::uint64_t second = LoadLittleEndian(p + 8);
        if constexpr (kCaseless) {
            first = LowerEight(first);
            second = LowerEight(second);
        }
        first ^= r;
        r = Fold(first, 8) ^ Fold(second, 0);
    }
    for (; count > 0; --count, ++p) {
        const std::uint8_t b = kCaseless ? LowerByte(*p) : *p;
        r = kTables[0][(r ^ b) & 0xFF] ^ (r >> 8);
    }
    return ~r;
}

}  // namespace

std::uint32_t TextHash(const void* bytes, std::size_t count) { return Crc<false>(bytes, count); }

std::uint32_t TextHashCaseless(const void* bytes, std::size_t count) {
    return Crc<true>(bytes, count);
}

}  // namespace kri

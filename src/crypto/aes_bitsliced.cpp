// The bitsliced AES rounds (FIPS 197 section 5.1) over eight 64-bit planes.
#include "crypto/aes_bitsliced.h"

#include <cstring>

#include "crypto/secure_wipe.h"

namespace kri {
namespace {

using Planes = std::uint64_t[8];

// Transposes the 8 x 8 bit matrix whose row i is byte i of x (bit 8i + j is row i,
// column j): three exchanges of ever larger off-diagonal blocks.
std::uint64_t Transpose8x8(std::uint64_t x) {
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x ^= t ^ (t << 28);
    return x;
}

// Products in GF(2^8), on planes: p(k) gathers the terms of x^k, and each term above
// x^7 folds down by x^8 = x^4 + x^3 + x + 1.
inline void Reduce(std::uint64_t p[15], std::uint64_t out[8]) {
#pragma GCC unroll 7
    for (int k = 14; k >= 8; --k) {
        p[k - 4] ^= p[k];
        p[k - 5] ^= p[k];
        p[k - 7] ^= p[k];
        p[k - 8] ^= p[k];
    }
    for (int i = 0; i < 8; ++i) out[i] = p[i];
}

inline void Multiply(const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* out) {
    std::uint64_t p[15] = {};
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) p[i + j] ^= a[i] & b[j];
    Reduce(p, out);
}

// Squaring is linear: a(i) moves to x^2i, and x^8, x^10, x^12, x^14 fold down to
// x^4+x^3+x+1, x^6+x^5+x^3+x^2, x^7+x^5+x^3+x+1 and x^7+x^4+x^3+x.
void Square(const std::uint64_t* a, std::uint64_t* out) {
    const std::uint64_t a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3], a4 = a[4], a5 = a[5], a6 = a[6],
                        a7 = a[7];
    out[0] = a0 ^ a4 ^ a6;
    out[1] = a4 ^ a6 ^ a7;
    out[2] = a1 ^ a5;
    out[3] = a4 ^ a5 ^ a6 ^ a7;
    out[4] = a2 ^ a4 ^ a7;
    out[5] = a5 ^ a6;
    out[6] = a3 ^ a5;
    out[7] = a6 ^ a7;
}

// x^254, the inverse of x (and 0 for 0): x^2, x^3, x^12, x^15, x^240, x^14, x^254.
void Invert(std::uint64_t* x) {
    Planes x2, x3, x12, x15, x240, x14;
    Square(x, x2);
    Multiply(x2, x, x3);
    Square(x3, x12);
    Square(x12, x12);
    Multiply(x12, x3, x15);
    Square(x15, x240);
    for (int i = 0; i < 3; ++i) Square(x240, x240);
    Multiply(x12, x2, x14);
    Multiply(x240, x14, x);
}

// The positions of one row of the state (byte r + 4c) in each 16-bit lane.
constexpr std::uint64_t kRow0 = 0x1111111111111111ULL;

// Rotates each 16-bit lane right by s bits: bit p of a lane takes bit p + s (mod 16).
std::uint64_t RotateLanes(std::uint64_t x, int s) {
    const std::uint64_t low = 0x0001000100010001ULL * ((1u << (16 - s)) - 1);
    return ((x >> s) & low) | ((x << (16 - s)) & ~low);
}

// Rotates each 4-bit column right by k bits: row r takes row r + k (mod 4).
std::uint64_t RotateColumns(std::uint64_t x, int k) {
    const std::uint64_t low = kRow0 * ((1u << (4 - k)) - 1);
    return ((x >> k) & low) | ((x << (4 - k)) & ~low);
}

// Row r moves left by r columns: byte r + 4c takes byte r + 4(c + r).
void ShiftRows(std::uint64_t* s) {
    for (int j = 0; j < 8; ++j) {
        const std::uint64_t x = s[j];
        s[j] = (x & kRow0) | RotateLanes(x & (kRow0 << 1), 4) | RotateLanes(x & (kRow0 << 2), 8) |
            RotateLanes(x & (kRow0 << 3), 12);
    }
}

// Each column: a'(r) = 2 (a(r) + a(r+1)) + a(r+1) + a(r+2) + a(r+3).
void MixColumns(std::uint64_t* s) {
    Planes t, rest;
    for (int j = 0; j < 8; ++j) {
        const std::uint64_t next = RotateColumns(s[j], 1);
        t[j] = s[j] ^ next;
        rest[j] = next ^ RotateColumns(s[j], 2) ^ RotateColumns(s[j], 3);
    }
    // Doubling shifts the planes up by one; the bit leaving at the top folds back as 0x1B.
    s[0] = t[7] ^ rest[0];
    s[1] = t[0] ^ t[7] ^ rest[1];
    s[2] = t[1] ^ rest[2];
    s[3] = t[2] ^ t[7] ^ rest[3];
    s[4] = t[3] ^ t[7] ^ rest[4];
    s[5] = t[4] ^ rest[5];
    s[6] = t[5] ^ rest[6];
    s[7] = t[6] ^ rest[7];
}

void AddRoundKey(std::uint64_t* s, const std::uint64_t key[8]) {
    for (int j = 0; j < 8; ++j) s[j] ^= key[j];
}

void EncryptSliced(const AesSchedule& schedule, std::uint64_t* s) {
    AddRoundKey(s, schedule.sliced[0]);
    for (std::uint32_t round = 1; round < schedule.rounds; ++round) {
        AesSubBytesSliced(s);
        ShiftRows(s);
        MixColumns(s);
        AddRoundKey(s, schedule.sliced[round]);
    }
    AesSubBytesSliced(s);
    ShiftRows(s);
    AddRoundKey(s, schedule.sliced[schedule.rounds]);
}

}  // namespace

void AesSlice(const std::uint8_t* in, std::size_t count, std::uint64_t planes[8]) {
    std::memset(planes, 0, 8 * sizeof planes[0]);
    for (std::size_t group = 0; group < 2 * count; ++group) {
        std::uint64_t x = 0;
        for (int k = 0; k < 8; ++k) x |= std::uint64_t(in[8 * group + k]) << (8 * k);
        x = Transpose8x8(x);
        for (int j = 0; j < 8; ++j) planes[j] |= ((x >> (8 * j)) & 0xFF) << (8 * group);
    }
}

void AesUnslice(const std::uint64_t planes[8], std::size_t count, std::uint8_t* out) {
    for (std::size_t group = 0; group < 2 * count; ++group) {
        std::uint64_t x = 0;
        for (int j = 0; j < 8; ++j) x |= ((planes[j] >> (8 * group)) & 0xFF) << (8 * j);
        x = Transpose8x8(x);
        for (int k = 0; k < 8; ++k) out[8 * group + k] = static_cast<std::uint8_t>(x >> (8 * k));
    }
}

void AesSubBytesSliced(std::uint64_t planes[8]) {
    std::uint64_t* x = planes;
    Invert(x);
    // b(i) + b(i+4) + b(i+5) + b(i+6) + b(i+7) + c(i), c = 0x63.
    Planes b;
    std::memcpy(b, x, sizeof b);
    for (int i = 0; i < 8; ++i) {
        x[i] = b[i] ^ b[(i + 4) & 7] ^ b[(i + 5) & 7] ^ b[(i + 6) & 7] ^ b[(i + 7) & 7];
        if ((0x63 >> i) & 1) x[i] = ~x[i];
    }
}

void AesEncryptBlocksSliced(const AesSchedule& schedule, const std::uint8_t* in, std::uint8_t* out,
                            std::size_t count) {
    Planes s;
    while (count > 0) {
        const std::size_t now = count < kAesSlicedBlocks ? count : kAesSlicedBlocks;
        AesSlice(in, now, s);
        EncryptSliced(schedule, s);
        AesUnslice(s, now, out);
        in += now * kAesBlockSize;
        out += now * kAesBlockSize;
        count -= now;
    }
    SecureWipe(s, sizeof s);
}

}  // namespace kri

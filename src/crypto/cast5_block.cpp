#include "crypto/cast5_block.h"

#include "crypto/byte_order.h"
#include "crypto/cast5_sboxes.h"
#include "crypto/secure_wipe.h"

namespace kri {
namespace {

const auto& S = kCast5SBoxes;

// The key schedule (RFC 2144, section 2.4.1) works on x0..xF and z0..zF, kept here in one
// array: t[0..15] is x, t[16..31] is z. One line sets a word of four bytes:
//   t[dst..dst+3] = t[src..src+3] ^ S5[t[a]] ^ S6[t[b]] ^ S7[t[c]] ^ S8[t[d]] ^ Sf[t[e]]
// where the fifth box Sf is S7, S8, S5, S6 for the four lines of a step.
struct ScheduleLine {
    std::uint8_t dst, src, a, b, c, d, e;
};
constexpr int kFifthBox[4] = {6, 7, 4, 5};

constexpr ScheduleLine kXToZ[4] = {
    {16, 0, 13, 15, 12, 14, 8},     // z0z1z2z3 from x0x1x2x3
    {20, 8, 16, 18, 17, 19, 10},    // z4z5z6z7 from x8x9xAxB
    {24, 12, 23, 22, 21, 20, 9},    // z8z9zAzB from xCxDxExF
    {28, 4, 26, 25, 27, 24, 11},    // zCzDzEzF from x4x5x6x7
};
constexpr ScheduleLine kZToX[4] = {
    {0, 24, 21, 23, 20, 22, 16},    // x0x1x2x3 from z8z9zAzB
    {4, 16, 0, 2, 1, 3, 18},        // x4x5x6x7 from z0z1z2z3
    {8, 20, 7, 6, 5, 4, 17},        // x8x9xAxB from z4z5z6z7
    {12, 28, 10, 9, 11, 8, 19},     // xCxDxExF from zCzDzEzF
};

// Four subkeys from x (offset 0) or z (offset 16): K = S5[a] ^ S6[b] ^ S7[c] ^ S8[d] ^
// Sj[e], where Sj is S5, S6, S7, S8 for the four subkeys in turn.
struct SubkeyGroup {
    std::uint8_t offset;
    std::uint8_t index[4][5];
};
constexpr SubkeyGroup kSubkeyGroups[4] = {
    {16, {{8, 9, 7, 6, 2}, {10, 11, 5, 4, 6}, {12, 13, 3, 2, 9}, {14, 15, 1, 0, 12}}},
    {0, {{3, 2, 12, 13, 8}, {1, 0, 14, 15, 13}, {7, 6, 8, 9, 3}, {5, 4, 10, 11, 7}}},
    {16, {{3, 2, 12, 13, 9}, {1, 0, 14, 15, 12}, {7, 6, 8, 9, 2}, {5, 4, 10, 11, 6}}},
    {0, {{8, 9, 7, 6, 3}, {10, 11, 5, 4, 7}, {12, 13, 3, 2, 8}, {14, 15, 1, 0, 13}}},
};

void ApplyLines(std::uint8_t t[32], const ScheduleLine (&lines)[4]) {
    for (int k = 0; k < 4; ++k) {
        const ScheduleLine& l = lines[k];
        StoreBigEndian32(t + l.dst, LoadBigEndian32(t + l.src) ^ S[4][t[l.a]] ^ S[5][t[l.b]] ^
                                        S[6][t[l.c]] ^ S[7][t[l.d]] ^ S[kFifthBox[k]][t[l.e]]);
    }
}

void DeriveSubkeys(const std::uint8_t t[32], const SubkeyGroup& group, std::uint32_t* out) {
    const std::uint8_t* v = t + group.offset;
    for (int j = 0; j < 4; ++j) {
        const std::uint8_t* i = group.index[j];
        out[j] = S[4][v[i[0]]] ^ S[5][v[i[1]]] ^ S[6][v[i[2]]] ^ S[7][v[i[3]]] ^ S[4 + j][v[i[4]]];
    }
}

}  // namespace

void Cast5ExpandKey(const std::uint8_t key[kCast5KeySize], unsigned keyBits,
                    Cast5Schedule& schedule) {
    std::uint8_t t[32] = {};
    for (std::size_t i = 0; i < kCast5KeySize; ++i) t[i] = key[i];
    std::uint32_t k[32];
    for (int half = 0; half < 2; ++half) {
        for (int step = 0; step < 4; ++step) {
            ApplyLines(t, step % 2 == 0 ? kXToZ : kZToX);
            DeriveSubkeys(t, kSubkeyGroups[step], k + 16 * half + 4 * step);
        }
    }
    for (int i = 0; i < 16; ++i) {
        schedule.masking[i] = k[i];
        schedule.rotation[i] = static_cast<std::uint8_t>(k[16 + i] & 31);
    }
    schedule.rounds = keyBits <= 80 ? 12 : 16;
    SecureWipe(t, sizeof t);
    SecureWipe(k, sizeof k);
}

void Cast5EncryptBlock(const Cast5Schedule& schedule, const std::uint8_t in[kCast5BlockSize],
                       std::uint8_t out[kCast5BlockSize]) {
    std::uint32_t left = LoadBigEndian32(in), right = LoadBigEndian32(in + 4);
    Cast5EncryptWords(schedule, left, right);
    StoreBigEndian32(out, left);
    StoreBigEndian32(out + 4, right);
}

void Cast5WipeSchedule(Cast5Schedule& schedule) { SecureWipe(&schedule, sizeof schedule); }

}  // namespace kri

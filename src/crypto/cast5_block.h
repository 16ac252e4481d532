// CAST-128 (also called CAST5), the 64-bit block cipher of RFC 2144: the key schedule and
// the encryption of one block. Decryption of single blocks is not offered: the OpenPGP
// cipher feedback mode, the cipher's only use here, runs the block cipher forwards in
// both directions.
//
// Keys of 80 bits or fewer run 12 rounds and longer keys 16 (RFC 2144, section 2.5), so
// the 40- and 80-bit forms give the RFC's ciphertexts; the messages use 128-bit keys.
//
// Thread rules: a schedule is plain data; encrypting with one schedule from several
// threads at once is safe, changing it while another thread encrypts is not.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "crypto/cast5_sboxes.h"

namespace kri {

inline constexpr std::size_t kCast5KeySize = 16;
inline constexpr std::size_t kCast5BlockSize = 8;

struct Cast5Schedule {
    std::uint32_t masking[16];   // Km1..Km16
    std::uint8_t rotation[16];   // Kr1..Kr16, the low five bits of K17..K32
    int rounds;                  // 12 or 16
};

// Runs the key schedule of RFC 2144 section 2.4 for a key of keyBits bits held in the
// first bytes of key, the rest of the 16 bytes zero.
void Cast5ExpandKey(const std::uint8_t key[kCast5KeySize], unsigned keyBits,
                    Cast5Schedule& schedule);

// Encrypts one 8-byte block; in and out may be the same.
void Cast5EncryptBlock(const Cast5Schedule& schedule, const std::uint8_t in[kCast5BlockSize],
                       std::uint8_t out[kCast5BlockSize]);

// Overwrites the subkeys.
void Cast5WipeSchedule(Cast5Schedule& schedule);

namespace cast5_detail {

// S-box Box (1 to 4) at byte Box of i, counted from the most significant.
template <int Box>
std::uint32_t Lookup(std::uint32_t i) {
    return kCast5SBoxes[Box - 1][(i >> (32 - 8 * Box)) & 0xFF];
}

// The three round functions of RFC 2144 section 2.2; round n (from 0) uses type n % 3 + 1.
template <int Type>
std::uint32_t RoundFunction(std::uint32_t d, std::uint32_t km, std::uint8_t kr) {
    if constexpr (Type == 0) {
        const std::uint32_t i = std::rotl(km + d, kr);
        return ((Lookup<1>(i) ^ Lookup<2>(i)) - Lookup<3>(i)) + Lookup<4>(i);
    } else if constexpr (Type == 1) {
        const std::uint32_t i = std::rotl(km ^ d, kr);
        return ((Lookup<1>(i) - Lookup<2>(i)) + Lookup<3>(i)) ^ Lookup<4>(i);
    } else {
        const std::uint32_t i = std::rotl(km - d, kr);
        return ((Lookup<1>(i) + Lookup<2>(i)) ^ Lookup<3>(i)) - Lookup<4>(i);
    }
}

template <int Round>
void OneRound(const Cast5Schedule& s, std::uint32_t& l, std::uint32_t& r) {
    const std::uint32_t next = l ^ RoundFunction<Round % 3>(r, s.masking[Round], s.rotation[Round]);
    l = r;
    r = next;
}

template <int First, int... Offsets>
void Rounds(const Cast5Schedule& s, std::uint32_t& l, std::uint32_t& r,
            std::integer_sequence<int, Offsets...>) {
    (OneRound<First + Offsets>(s, l, r), ...);
}

}  // namespace cast5_detail

// Encrypts the block whose halves, each read most significant byte first, are left and
// right, in place. Inline, so that the cipher feedback loop keeps the block in registers.
inline void Cast5EncryptWords(const Cast5Schedule& schedule, std::uint32_t& left,
                              std::uint32_t& right) {
    std::uint32_t l = left, r = right;
    cast5_detail::Rounds<0>(schedule, l, r, std::make_integer_sequence<int, 12>{});
    if (schedule.rounds == 16) {
        cast5_detail::Rounds<12>(schedule, l, r, std::make_integer_sequence<int, 4>{});
    }
    // The output block is (R, L) after the last round.
    left = r;
    right = l;
}

}  // namespace kri

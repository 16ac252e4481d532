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

#include <cstddef>
#include <cstdint>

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

// Encrypts the block whose halves, each read most significant byte first, are left and
// right, in place.
void Cast5EncryptWords(const Cast5Schedule& schedule, std::uint32_t& left, std::uint32_t& right);

// Encrypts one 8-byte block; in and out may be the same.
void Cast5EncryptBlock(const Cast5Schedule& schedule, const std::uint8_t in[kCast5BlockSize],
                       std::uint8_t out[kCast5BlockSize]);

// Overwrites the subkeys.
void Cast5WipeSchedule(Cast5Schedule& schedule);

}  // namespace kri

/*
 * Turns data into ciphertext and back through an 8-byte feedback register: each data block is
 * XORed with the encryption of the eight ciphertext bytes before it. Both directions run the block
 * cipher forwards only, because they need the same keystream. The prefix comes first and its
 * ciphertext seeds the register for the data, so a change to that step must be made on both sides.
 */
#include "crypto/openpgp_cfb.h"

#include <cstring>

#include "crypto/byte_order.h"

namespace kri {
namespace {

// The feedback register: one block as two big-endian words.
struct Register {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
};

Register LoadBlock(const std::uint8_t* p) { return {LoadBigEndian32(p), LoadBigEndian32(p + 4)}; }

void StoreBlock(std::uint8_t* p, Register r) {
    StoreBigEndian32(p, r.left);
    StoreBigEndian32(p + 4, r.right);
}

// Cast5EncryptWords works on the two words in place; taking r by value leaves the caller's
// register as it was.
Register Encrypted(const Cast5Schedule& schedule, Register r) {
    Cast5EncryptWords(schedule, r.left, r.right);
    return r;
}

Register Xor(Register a, Register b) { return {a.left ^ b.left, a.right ^ b.right}; }

// The block function of the zero vector, E(IV).
Register EncryptedZero(const Cast5Schedule& schedule) { return Encrypted(schedule, Register{}); }

}  // namespace

// The division rounds up to whole blocks: n = 9 gives 16 / 8 * 8 = 16, plus the prefix 26, while n
// = 0 gives the prefix alone.
std::size_t CfbEncryptedSize(std::size_t n) { return kCfbPrefixSize + (n + 7) / 8 * 8; }

// The test comes before the subtraction because an unsigned n - 10 would wrap to a huge size for a
// short input.
std::size_t CfbDecryptedSize(std::size_t n) { return n < kCfbPrefixSize ? 0 : n - kCfbPrefixSize; }

void CfbEncrypt(const Cast5Schedule& schedule, const std::uint8_t random[kCfbRandomSize],
                std::uint8_t padByte, const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
    // C1..C8 = E(IV) ^ R1..R8; C9, C10 = the first two bytes of E(C1..C8) ^ R7, R8.
    const Register first = Xor(EncryptedZero(schedule), LoadBlock(random));
    StoreBlock(out, first);
    // The first two bytes in memory order are the top two of the big-endian left word, hence the
    // shifts by 24 and 16; the casts drop the higher bits.
    const std::uint32_t check = Encrypted(schedule, first).left;
    out[8] = static_cast<std::uint8_t>((check >> 24) ^ random[6]);
    out[9] = static_cast<std::uint8_t>((check >> 16) ^ random[7]);

    // Resynchronise on C3..C10, then ordinary CFB over whole blocks.
    Register feedback = Encrypted(schedule, LoadBlock(out + 2));
    std::uint8_t* o = out + kCfbPrefixSize;
    std::size_t done = 0;
    for (; done + 8 <= n; done += 8, o += 8) {
        const Register c = Xor(feedback, LoadBlock(in + done));
        StoreBlock(o, c);
        feedback = Encrypted(schedule, c);
    }
    // Only a partial block is padded; a length divisible by 8 gets no extra block. The count of
    // pad bytes is not recorded, so the reader has to know the length or recognise the padding.
    if (done < n) {
        std::uint8_t last[8];
        std::memset(last, padByte, sizeof last);
        std::memcpy(last, in + done, n - done);
        StoreBlock(o, Xor(feedback, LoadBlock(last)));
    }
}

bool CfbDecrypt(const Cast5Schedule& schedule, const std::uint8_t* in, std::size_t n,
                std::uint8_t* out) {
    if (n < kCfbPrefixSize) return false;
    // C9 C10 repeat R7 R8 under the first two bytes of E(C1..C8); a wrong key shows here.
    const Register first = LoadBlock(in);
    // R7 and R8 are the low half of the right word. With random bytes ending 77 88 this gives
    // 0x7788, and C9 C10 without their mask must give the same.
    const std::uint32_t random78 = (EncryptedZero(schedule).right ^ first.right) & 0xFFFF;
    const std::uint32_t mask = Encrypted(schedule, first).left >> 16;
    const std::uint32_t repeated = ((std::uint32_t(in[8]) << 8) | in[9]) ^ mask;
    if (repeated != random78) return false;

    Register feedback = Encrypted(schedule, LoadBlock(in + 2));
    const std::uint8_t* c = in + kCfbPrefixSize;
    const std::size_t size = n - kCfbPrefixSize;
    std::size_t done = 0;
    for (; done + 8 <= size; done += 8) {
        const Register block = LoadBlock(c + done);
        StoreBlock(out + done, Xor(feedback, block));
        feedback = Encrypted(schedule, block);
    }
    // The leftover 1 to 7 bytes use just the front of the keystream block, so neither buffer is
    // touched beyond size.
    if (done < size) {
        std::uint8_t key[8];
        StoreBlock(key, feedback);
        for (std::size_t i = done; i < size; ++i) out[i] = c[i] ^ key[i - done];
    }
    return true;
}

}  // namespace kri

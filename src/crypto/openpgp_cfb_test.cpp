/*
 * Checks the cipher mode from several sides: sizes, the construction rebuilt from single block
 * encryptions, round trips with padding, truncated ciphertext and refusal. The helpers Encrypt and
 * Decrypt size their buffers with the module's own size functions, so those are tested first on
 * fixed numbers. Keys, random bytes and data are all fixed, which makes each run repeat the last,
 * even where a test rests on probability.
 */
#include "crypto/openpgp_cfb.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::Sample;

// Eight different bytes, so that a check byte built from the wrong random byte would show.
const std::uint8_t kRandom[kCfbRandomSize] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

// The first key byte is the seed itself, so different seeds give different keys. Later bytes wrap
// modulo 256: seed 1 ends with 1 + 255, stored as 0.
Cast5Schedule ScheduleFor(std::uint8_t seed) {
    std::uint8_t key[kCast5KeySize];
    for (std::size_t i = 0; i < sizeof key; ++i) key[i] = static_cast<std::uint8_t>(seed + 17 * i);
    Cast5Schedule schedule;
    Cast5ExpandKey(key, 128, schedule);
    return schedule;
}

std::vector<std::uint8_t> Encrypt(const Cast5Schedule& s, const std::vector<std::uint8_t>& plain,
                                  std::uint8_t pad = 0) {
    std::vector<std::uint8_t> out(CfbEncryptedSize(plain.size()));
    CfbEncrypt(s, kRandom, pad, plain.data(), plain.size(), out.data());
    return out;
}

// Decrypts the first n bytes of cipher; empty when the check fails.
std::vector<std::uint8_t> Decrypt(const Cast5Schedule& s, const std::vector<std::uint8_t>& cipher,
                                  std::size_t n) {
    // With n = 10 a successful call also yields an empty vector, so an empty result alone does not
    // tell success from failure.
    std::vector<std::uint8_t> out(CfbDecryptedSize(n));
    if (!CfbDecrypt(s, cipher.data(), n, out.data())) return {};
    return out;
}

TEST(OpenPgpCfbTest, Sizes) {
    struct Case {
        std::size_t n, encrypted, decrypted;
    };
    // The two sizes are not inverses: 1 byte encrypts to 18, and 18 bytes decrypt to 8, the
    // padding included.
    const Case cases[] = {{0, 10, 0}, {1, 18, 0}, {8, 18, 0}, {9, 26, 0}, {10, 26, 0}, {18, 34, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(CfbEncryptedSize(c.n), c.encrypted) << c.n;
        EXPECT_EQ(CfbDecryptedSize(c.n), c.decrypted) << c.n;
    }
}

// The ciphertext follows RFC 4880 section 13.9 step by step, rebuilt here from single
// block encryptions: the prefix under E(IV), the check bytes under E(C1..C8), the data
// under E(C3..C10) and then under each ciphertext block.
TEST(OpenPgpCfbTest, FollowsTheRfcConstruction) {
    const Cast5Schedule s = ScheduleFor(1);
    // Two blocks are the least that cover both sources of keystream: the first block depends on
    // the resynchronisation, the second on the ciphertext block before it.
    const std::vector<std::uint8_t> plain = Sample(16);
    const std::vector<std::uint8_t> c = Encrypt(s, plain);
    ASSERT_EQ(c.size(), 26u);

    std::uint8_t x[8] = {};
    Cast5EncryptBlock(s, x, x);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c[i], x[i] ^ kRandom[i]) << "prefix byte " << i;
    Cast5EncryptBlock(s, c.data(), x);
    EXPECT_EQ(c[8], x[0] ^ kRandom[6]);
    EXPECT_EQ(c[9], x[1] ^ kRandom[7]);
    // The offset of 2 is the resynchronisation: the register takes C3..C10, which straddles the
    // random bytes and the check bytes.
    Cast5EncryptBlock(s, c.data() + 2, x);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c[10 + i], x[i] ^ plain[i]) << "data byte " << i;
    Cast5EncryptBlock(s, c.data() + 10, x);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c[18 + i], x[i] ^ plain[8 + i]) << "data byte " << 8 + i;
}

TEST(OpenPgpCfbTest, RoundTripAddsOnlyPadding) {
    const Cast5Schedule s = ScheduleFor(2);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    // One long text that ends just past a block boundary: 65521 = 8 * 8190 + 1, so seven pad bytes
    // follow and the ciphertext is 65538 bytes.
    lengths.push_back(65521);
    for (std::size_t n : lengths) {
        const std::vector<std::uint8_t> plain = Sample(n);
        const std::vector<std::uint8_t> cipher = Encrypt(s, plain, 0x20);
        std::vector<std::uint8_t> expected = plain;
        // Decryption cannot remove the padding, so the expected text is the plain one filled up to
        // a multiple of 8; lengths such as 0 and 8 stay as they are.
        expected.resize((n + 7) / 8 * 8, 0x20);
        EXPECT_EQ(Decrypt(s, cipher, cipher.size()), expected) << "length " << n;
    }
}

TEST(OpenPgpCfbTest, FiveBytesWithSpacePadding) {
    const Cast5Schedule s = ScheduleFor(3);
    const std::vector<std::uint8_t> cipher = Encrypt(s, testing::BytesOf("Hello"), 0x20);
    ASSERT_EQ(cipher.size(), 18u);
    EXPECT_EQ(Decrypt(s, cipher, cipher.size()), testing::BytesOf("Hello   "));
}

// Ciphertext from other writers need not end on a block boundary.
TEST(OpenPgpCfbTest, DecryptsAFinalPartialBlock) {
    const Cast5Schedule s = ScheduleFor(4);
    const std::vector<std::uint8_t> plain = Sample(24);
    const std::vector<std::uint8_t> cipher = Encrypt(s, plain);
    // The 34 bytes of ciphertext are cut at each length from the bare prefix upwards, which covers
    // tails of 0 to 7 bytes. A cut loses only the bytes cut off, since no keystream byte depends
    // on later ciphertext.
    for (std::size_t n = 10; n <= cipher.size(); ++n) {
        const std::vector<std::uint8_t> expected(plain.begin(), plain.begin() + (n - 10));
        EXPECT_EQ(Decrypt(s, cipher, n), expected) << "ciphertext length " << n;
    }
}

TEST(OpenPgpCfbTest, ShortCiphertextIsRefused) {
    const Cast5Schedule s = ScheduleFor(5);
    const std::vector<std::uint8_t> cipher = Encrypt(s, Sample(8));
    // One marker byte is enough, because a refused call must not write at all.
    std::uint8_t out[1] = {0xEE};
    for (std::size_t n = 0; n < 10; ++n) EXPECT_FALSE(CfbDecrypt(s, cipher.data(), n, out)) << n;
    EXPECT_EQ(out[0], 0xEE);
}

TEST(OpenPgpCfbTest, WrongKeysFailTheCheck) {
    const std::vector<std::uint8_t> cipher = Encrypt(ScheduleFor(6), Sample(32));
    int passed = 0;
    // Seeds 7 to 206 fit in a byte and never come back to 6, the right key. A wrong key passes by
    // chance once in 65536, so 200 of them would give about 0.003 passes; changing the seeds or
    // the data draws anew.
    for (int seed = 7; seed < 7 + 200; ++seed) {
        std::vector<std::uint8_t> out(CfbDecryptedSize(cipher.size()), 0xEE);
        if (CfbDecrypt(ScheduleFor(static_cast<std::uint8_t>(seed)), cipher.data(), cipher.size(),
                       out.data())) {
            ++passed;
        } else {
            EXPECT_EQ(out, std::vector<std::uint8_t>(out.size(), 0xEE)) << "wrote on failure";
        }
    }
    EXPECT_EQ(passed, 0);
}

}  // namespace
}  // namespace kri

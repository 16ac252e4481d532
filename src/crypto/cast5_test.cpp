/*
 * Tests CAST5 at two levels: the KRICast5 object, which holds a key and writes into a caller's
 * array of stated capacity, and EncryptBuffer and DecryptBuffer, which take the key on each call
 * and replace a KRIBuffer's contents. Sealed data is 10 bytes longer than the plaintext padded to
 * whole 8-byte blocks, and decryption returns the padding too, so expected values carry it. SetKey
 * and GenerateKey count key lengths in bits, the buffer functions in bytes.
 */
#include "crypto/cast5.h"

#include <gtest/gtest.h>

#include <vector>

#include "crypto/cast5_block.h"
#include "crypto/openpgp_cfb.h"
#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::BytesOf;
using testing::Sample;

const std::vector<std::uint8_t> kKey = testing::FromHex("0123456712345678234567893456789A");

TEST(Cast5CipherTest, CapacityBelowTheSizeWritesNothing) {
    KRICast5 cipher;
    cipher.SetKey(kKey.data(), 128);
    const std::vector<std::uint8_t> plain = Sample(9);
    // 9 bytes pad to 16, and the 10 extra make 26, so a capacity of 25 is one short. The 0xEE fill
    // shows up bytes written before the refusal.
    std::vector<std::uint8_t> out(26, 0xEE);
    EXPECT_FALSE(cipher.EncryptCfb(plain.data(), plain.size(), out.data(), 25));
    EXPECT_EQ(out, std::vector<std::uint8_t>(26, 0xEE));
    ASSERT_TRUE(cipher.EncryptCfb(plain.data(), plain.size(), out.data(), out.size()));

    std::vector<std::uint8_t> back(16, 0xEE);
    EXPECT_FALSE(cipher.DecryptCfb(out.data(), out.size(), back.data(), 15));
    EXPECT_EQ(back, std::vector<std::uint8_t>(16, 0xEE));
    ASSERT_TRUE(cipher.DecryptCfb(out.data(), out.size(), back.data(), back.size()));
    // Decryption gives back 16 bytes; the last 7 are padding and are dropped before comparing.
    back.resize(9);
    EXPECT_EQ(back, plain);
}

TEST(Cast5CipherTest, KeySizes) {
    KRICast5 cipher;
    for (std::uint32_t bits : {40u, 80u, 128u}) EXPECT_TRUE(cipher.GenerateKey(bits)) << bits;
    for (std::uint32_t bits : {0u, 64u, 129u}) EXPECT_FALSE(cipher.GenerateKey(bits)) << bits;
}

// Every new object holds a random key of its own: what one encrypts, another cannot
// decrypt (the check bytes differ in all but 1 of 65536 cases).
TEST(Cast5CipherTest, NewObjectsHoldDifferentKeys) {
    KRICast5 first;
    const std::vector<std::uint8_t> plain = Sample(16);
    std::vector<std::uint8_t> cipher(KRICast5::EncryptedSize(plain.size()));
    ASSERT_TRUE(first.EncryptCfb(plain.data(), plain.size(), cipher.data(), cipher.size()));
    std::vector<std::uint8_t> out(16);
    KRICast5 second;
    EXPECT_FALSE(second.DecryptCfb(cipher.data(), cipher.size(), out.data(), out.size()));
    // The same bytes still open under the first key, so the refusal above comes from the key and
    // not from damaged data.
    EXPECT_TRUE(first.DecryptCfb(cipher.data(), cipher.size(), out.data(), out.size()));
}

TEST(Cast5CipherTest, BufferRoundTripAddsOnlyPadding) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    // 65521 pads to 65528 and seals to 65538 bytes, a size that no longer fits in 16 bits.
    lengths.push_back(65521);
    for (std::size_t n : lengths) {
        const std::vector<std::uint8_t> plain = Sample(n);
        KRIBuffer data = BufferOf(plain);
        ASSERT_TRUE(EncryptBuffer(data, kKey.data(), 16, true));
        ASSERT_EQ(data.Size(), 10 + (n + 7) / 8 * 8) << n;
        std::vector<std::uint8_t> expected = plain;
        expected.resize((n + 7) / 8 * 8, ' ');
        // Empty input still seals to 10 bytes, but decryption needs more than that and refuses.
        if (n == 0) {
            EXPECT_FALSE(DecryptBuffer(data, kKey.data(), 16));
            continue;
        }
        EXPECT_TRUE(DecryptBuffer(data, kKey.data(), 16)) << n;
        EXPECT_EQ(BytesOf(data), expected) << n;
    }
}

TEST(Cast5CipherTest, PadFlagClearPadsWithZeroBytes) {
    KRIBuffer data = BufferOf("Hello");
    EncryptBuffer(data, kKey.data(), 16, false);
    ASSERT_TRUE(DecryptBuffer(data, kKey.data(), 16));
    // The explicit length 8 keeps the three zero bytes, which a plain C string would end at.
    EXPECT_EQ(BytesOf(data), BytesOf(std::string("Hello\0\0\0", 8)));
}

TEST(Cast5CipherTest, ShortDataIsLeftAsItIs) {
    for (std::size_t n : {0, 1, 9, 10}) {
        KRIBuffer data = BufferOf(Sample(n));
        EXPECT_FALSE(DecryptBuffer(data, kKey.data(), 16)) << n;
        EXPECT_EQ(BytesOf(data), Sample(n)) << n;
    }
}

// Keys are cut to 16 bytes (a 20-byte digest) or filled up with zero bytes.
TEST(Cast5CipherTest, KeysAreFittedToSixteenBytes) {
    std::vector<std::uint8_t> digest = Sample(20);
    std::vector<std::uint8_t> five = Sample(5);
    std::vector<std::uint8_t> fiveFilled = five;
    fiveFilled.resize(16, 0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> encryptKey, decryptKey;
    };
    const Case cases[] = {
        {"20 bytes", digest, std::vector<std::uint8_t>(digest.begin(), digest.begin() + 16)},
        {"5 bytes", five, fiveFilled},
        {"no key", {}, std::vector<std::uint8_t>(16, 0)},
    };
    // Decryption uses the 16-byte key spelled out, so it succeeds only if encryption fitted its
    // own key the same way.
    for (const Case& c : cases) {
        KRIBuffer data = BufferOf("some plaintext");
        EncryptBuffer(data, c.encryptKey.data(), static_cast<std::uint32_t>(c.encryptKey.size()),
                      true);
        EXPECT_TRUE(DecryptBuffer(data, c.decryptKey.data(), 16)) << c.name;
        EXPECT_EQ(BytesOf(data), BytesOf(std::string("some plaintext  "))) << c.name;
    }
}

// A wrong key passes the two check bytes in 1 of 65536 cases, so the message is made with a
// fixed prefix: with a fresh random one, 300 keys would let one through now and then.
TEST(Cast5CipherTest, WrongKeysFail) {
    const std::vector<std::uint8_t> plain = Sample(40);
    Cast5Schedule schedule;
    Cast5ExpandKey(kKey.data(), 128, schedule);
    const std::uint8_t prefix[kCfbRandomSize] = {0x5A, 0x17, 0xC3, 0x88, 0x01, 0xFE, 0x42, 0x9D};
    std::vector<std::uint8_t> sealed(CfbEncryptedSize(plain.size()));
    CfbEncrypt(schedule, prefix, ' ', plain.data(), plain.size(), sealed.data());
    const KRIBuffer encrypted = BufferOf(sealed);
    // Decryption works in place, so each attempt gets a copy. The right key must pass first, or
    // the rejections below would prove nothing.
    KRIBuffer rightKey = encrypted;
    ASSERT_TRUE(DecryptBuffer(rightKey, kKey.data(), 16));

    int accepted = 0;
    for (int i = 0; i < 300; ++i) {
        std::vector<std::uint8_t> key = kKey;
        // The XOR value runs from 1 to 19, never 0, so each key differs from kKey in one byte, and
        // no pair of position and value repeats: i = 35 changes byte 3 by 3.
        key[i % 16] ^= static_cast<std::uint8_t>(1 + i / 16);
        KRIBuffer data = encrypted;
        if (DecryptBuffer(data, key.data(), 16)) ++accepted;
    }
    EXPECT_EQ(accepted, 0);
}

}  // namespace
}  // namespace kri

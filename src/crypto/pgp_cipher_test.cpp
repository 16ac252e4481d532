/*
 * Tests the keyed cipher in three steps: the table of algorithms, fixed ciphertexts computed
 * elsewhere, and round trips over many lengths. The fixed ciphertexts matter most, since a round
 * trip alone would also pass if both directions shared the same mistake.
 */
#include "crypto/pgp_cipher.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::FromHex;
using testing::Sample;
using testing::ToHex;

TEST(PgpCipherTest, Algorithms) {
    struct Case {
        std::uint8_t algorithm;
        std::size_t keySize, blockSize;
    };
    const Case cases[] = {{kCipherCast5, 16, 8}, {kCipherAes128, 16, 16}, {kCipherAes192, 24, 16},
                          {kCipherAes256, 32, 16}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PgpCipher::KeySize(c.algorithm), c.keySize) << int(c.algorithm);
        // BlockSize has no answer for an unknown algorithm, so the zeros in the last four rows are
        // not compared.
        if (c.keySize > 0) {
            EXPECT_EQ(PgpCipher::BlockSize(c.algorithm), c.blockSize) << int(c.algorithm);
        }
    }
}

// Cipher feedback from a zero vector over 37 bytes (the last block partial), as OpenSSL's
// enc command computes it: -cast5-cfb with the RFC 2144 example key, -aes-256-cfb with the
// key 00..1F.
TEST(PgpCipherTest, CfbKnownAnswers) {
    struct Case {
        const char* name;
        std::uint8_t algorithm;
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"CAST5", kCipherCast5, "0123456712345678234567893456789A",
         "36DB30FCACA3E7868586A1FEF44D1190DECABDF9278606D04EA8A4AF0EAC3A2979E06504E7"},
        {"AES-256", kCipherAes256,
         "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
         "F19A11AE356FB2E492B1D33A8A7012EC62745F1A660C580AE9BE38629899E73CDAEE931511"},
    };
    // 37 bytes leave a tail of 5 for either block size: 4 * 8 + 5 for CAST5 and 2 * 16 + 5 for
    // AES.
    const std::vector<std::uint8_t> plain = Sample(37);
    for (const Case& c : cases) {
        // The key bytes are a temporary that dies at the end of this statement; that is enough,
        // because the constructor expands them into a schedule.
        const PgpCipher cipher(c.algorithm, FromHex(c.key).data());
        std::vector<std::uint8_t> data = plain;
        cipher.CfbEncrypt(data.data(), data.size());
        EXPECT_EQ(ToHex(data.data(), data.size()), c.cipher) << c.name;
        cipher.CfbDecrypt(data.data(), data.size());
        EXPECT_EQ(data, plain) << c.name;
    }
}

// Decryption takes several blocks per call: every length agrees with a block-by-block
// round trip, for each algorithm.
TEST(PgpCipherTest, RoundTripAtEveryLength) {
    // One 32-byte key serves all four algorithms, as the constructor reads only the first KeySize
    // bytes.
    const std::vector<std::uint8_t> key = Sample(32);
    for (std::uint8_t algorithm : {kCipherCast5, kCipherAes128, kCipherAes192, kCipherAes256}) {
        const PgpCipher cipher(algorithm, key.data());
        for (std::size_t n = 0; n <= 150; ++n) {
            const std::vector<std::uint8_t> plain = Sample(n);
            std::vector<std::uint8_t> data = plain;
            cipher.CfbEncrypt(data.data(), n);
            // Short texts are left out because they may encrypt to themselves: an empty one always
            // does, and a single byte does for one keystream value in 256.
            if (n >= 16) {
                EXPECT_NE(data, plain) << int(algorithm) << " " << n;
            }
            cipher.CfbDecrypt(data.data(), n);
            ASSERT_EQ(data, plain) << int(algorithm) << " " << n;
        }
    }
}

}  // namespace
}  // namespace kri

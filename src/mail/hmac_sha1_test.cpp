/*
 * Checks HmacSha1 against published vectors and with empty input, comparing the digests as
 * upper-case hex text.
 */
#include "mail/hmac_sha1.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::ToHex;

// The HMAC-SHA-1 test cases of RFC 2202 section 3.
TEST(HmacSha1, Rfc2202Vectors) {
    struct Case {
        const char* name;
        std::string key, data, expected;
    };
    // The keys cover both ways into the block: those of 4 and 20 bytes are copied and padded with
    // zeros, those of 80 bytes pass 64 and are hashed first. The 73-byte message of case 7 also
    // makes the inner pass run over more than one block of message.
    const Case cases[] = {
        {"case 1", std::string(20, '\x0b'), "Hi There", "B617318655057264E28BC0B6FB378C8EF146BE00"},
        {"case 2", "Jefe", "what do ya want for nothing?",
         "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79"},
        {"case 3", std::string(20, '\xaa'), std::string(50, '\xdd'),
         "125D7342B9AC11CD91A39AF48AA17B4F63F175D3"},
        {"case 6, key longer than a block", std::string(80, '\xaa'),
         "Test Using Larger Than Block-Size Key - Hash Key First",
         "AA4AE5E15272D00E95705637CE8A3B55ED402112"},
        {"case 7", std::string(80, '\xaa'),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "E8E99D0F45237D786D6BBAA7965C7808BBFF1A91"},
    };
    for (const Case& c : cases) {
        std::uint8_t mac[kSha1DigestSize];
        HmacSha1(reinterpret_cast<const std::uint8_t*>(c.key.data()), c.key.size(),
                 reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size(), mac);
        EXPECT_EQ(ToHex(mac, sizeof mac), c.expected) << c.name;
    }
}

TEST(HmacSha1, EmptyKeyAndMessage) {
    std::uint8_t mac[kSha1DigestSize];
    // Null pointers are allowed here because both lengths are 0; the key block is then all zeros
    // and the inner pass hashes one block.
    HmacSha1(nullptr, 0, nullptr, 0, mac);
    EXPECT_EQ(ToHex(mac, sizeof mac), "FBDB1D1B18AA6C08324B7D64B71FB76370690E1D");
}

}  // namespace
}  // namespace kri

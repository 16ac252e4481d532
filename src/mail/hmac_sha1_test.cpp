#include "mail/hmac_sha1.h"

#include <gtest/gtest.h>

#include <string>

namespace kri {
namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// The HMAC-SHA-1 test cases of RFC 2202 section 3.
TEST(HmacSha1, Rfc2202Vectors) {
    struct Case {
        const char* name;
        std::string key, data, expected;
    };
    const Case cases[] = {
        {"case 1", std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"case 2", "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {"case 3", std::string(20, '\xaa'), std::string(50, '\xdd'),
         "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {"case 6, key longer than a block", std::string(80, '\xaa'),
         "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {"case 7", std::string(80, '\xaa'),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const Case& c : cases) {
        std::uint8_t mac[kSha1DigestSize];
        HmacSha1(reinterpret_cast<const std::uint8_t*>(c.key.data()), c.key.size(),
                 reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size(), mac);
        EXPECT_EQ(Hex(mac, sizeof mac), c.expected) << c.name;
    }
}

TEST(HmacSha1, EmptyKeyAndMessage) {
    std::uint8_t mac[kSha1DigestSize];
    HmacSha1(nullptr, 0, nullptr, 0, mac);
    EXPECT_EQ(Hex(mac, sizeof mac), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

}  // namespace
}  // namespace kri

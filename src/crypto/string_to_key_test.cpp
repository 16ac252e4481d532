#include "crypto/string_to_key.h"

#include <gtest/gtest.h>

#include <string>

#include "crypto/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::FromHex;
using testing::TextOf;
using testing::ToHex;

const KRIBuffer& Salt() {
    static const KRIBuffer salt = BufferOf(FromHex("01 02 03 04 05 06 07 08"));
    return salt;
}

// Expected keys: SHA-1 of the salt 01..08 followed by the pass phrase, from Python's
// hashlib.
TEST(StringToKeyTest, SaltedSha1KnownAnswers) {
    struct Case {
        const char* name;
        std::string passPhrase;
        const char* key;
    };
    const Case cases[] = {
        {"word", "hello", "F4F7D67EF85A8AC07FEDFD036702748AD458A130"},
        {"empty: the salt alone", "", "DD5783BCF1E9002BC00AD5B83A95ED6E4EBB4AD5"},
        {"NUL inside", std::string("a\0b", 3), "2673072B0FB29C56D2657516822D47BEA46A70F3"},
        {"phrase", "correct horse battery staple", "D398FA6C7A2CB1B8304A4280545DDFCBCA66ED12"},
    };
    for (const Case& c : cases) {
        KRIBuffer key;
        StringToKey(TextOf(c.passPhrase), kS2kSalted, kHashSha1, Salt(), key);
        EXPECT_EQ(ToHex(key.Data(), key.Size()), c.key) << c.name;
    }
}

TEST(StringToKeyTest, OtherParametersLeaveTheKeyUnchanged) {
    struct Case {
        const char* name;
        std::uint8_t specifier, hash;
        KRIBuffer salt;
    };
    const Case cases[] = {
        {"simple", kS2kSimple, kHashSha1, Salt()},
        {"iterated and salted", kS2kIteratedSalted, kHashSha1, Salt()},
        {"MD5", kS2kSalted, 1, Salt()},
        {"RIPEMD-160", kS2kSalted, 3, Salt()},
        {"short salt", kS2kSalted, kHashSha1, BufferOf(FromHex("01 02 03"))},
    };
    for (const Case& c : cases) {
        KRIBuffer key = BufferOf("unchanged");
        StringToKey("hello", c.specifier, c.hash, c.salt, key);
        EXPECT_EQ(testing::BytesOf(key), testing::BytesOf(std::string("unchanged"))) << c.name;
    }
}

}  // namespace
}  // namespace kri

/*
 * Checks key derivation against keys computed elsewhere, and the rules for which specifiers are
 * taken. The tests are tables that share one fixed salt. StringToKey is tested both for the key it
 * makes and for leaving its output alone when it declines. DeriveKey is driven through specifiers
 * built from each row, after S2kSupported has confirmed its precondition.
 */
#include "crypto/string_to_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::FromHex;
using testing::TextOf;
using testing::ToHex;

// Built on first use and shared by the tests as a const reference, so no case can alter the salt
// of another.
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
    // The row with a NUL passes its length explicitly, since a string made from the bare literal
    // would end after "a". Its key shows that the pass phrase is hashed by length and not up to a
    // terminator.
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
    // Each row departs from the accepted call in one argument only, so a failure points to the
    // condition that let it through.
    const Case cases[] = {
        {"simple", kS2kSimple, kHashSha1, Salt()},
        {"iterated and salted", kS2kIteratedSalted, kHashSha1, Salt()},
        {"MD5", kS2kSalted, 1, Salt()},
        {"RIPEMD-160", kS2kSalted, 3, Salt()},
        {"short salt", kS2kSalted, kHashSha1, BufferOf(FromHex("01 02 03"))},
    };
    for (const Case& c : cases) {
        // Starts with known contents, so that either a resize or an overwrite would show.
        KRIBuffer key = BufferOf("unchanged");
        StringToKey("hello", c.specifier, c.hash, c.salt, key);
        EXPECT_EQ(testing::BytesOf(key), testing::BytesOf(std::string("unchanged"))) << c.name;
    }
}

// Expected keys from a separate implementation of RFC 4880 section 3.7.1 in Python over
// hashlib, salt 01..08: the counts, the repeat cut inside the salt or the pass phrase,
// keys longer than the digest, each hash.
TEST(StringToKeyTest, DeriveKeyKnownAnswers) {
    struct Case {
        const char* name;
        std::uint8_t type, hash, count;
        std::string passPhrase;
        std::size_t keySize;
        const char* key;
    };
    // The rows reach different paths. At count 0x60 the total is 65,536 bytes: with "hello" the
    // unit is 13 and the last repeat stops 3 bytes into the salt; with "correct horse" it is 21
    // and the cut falls 8 bytes into the pass phrase. The empty iterated phrase repeats the salt
    // alone for 2,304 bytes, less than one window.
    const Case cases[] = {
        {"simple SHA-1, 16 bytes", 0, kHashSha1, 0x00, "hello", 16,
         "AAF4C61DDCC5E8A2DABEDE0F3B482CD9"},
        {"salted SHA-256, 32 bytes", 1, kHashSha256, 0x00, "hello", 32,
         "EF1DA44B3E4601A05D00902A4F73ABFCDAA70FF7B246CCCC004E749CC1537EF6"},
        {"iterated SHA-1, 32 bytes: two hashes", 3, kHashSha1, 0x60, "hello", 32,
         "6718096FF54FE07BE0A809521DD71AB72D2B04A0A803589D6A9C7B2F11A6D084"},
        {"iterated SHA-256 at count 0x60", 3, kHashSha256, 0x60, "correct horse", 32,
         "0696DA9E290CB3FABC5C94F297D2E5F66207892FC49FA3BAD236D05B7E5F0D39"},
        {"iterated, count below the input", 3, kHashSha256, 0x00, std::string(2000, 'x'), 32,
         "56712D67C897105CFF414133AC359182A5687713A8C2EA79ACDD937394ADE395"},
        {"iterated SHA-512, 24 bytes", 3, kHashSha512, 0x10, "pw", 24,
         "CC9CBBA17E57683C94FD455C1BAA33CC31075FD1CD8B688D"},
        {"iterated SHA-384", 3, kHashSha384, 0x11, "pw", 32,
         "21523480922495ACF1249B7CAA04D666571AC5605A9FFCA389FF1A064A309815"},
        {"iterated SHA-224, 32 bytes: two hashes", 3, kHashSha224, 0x12, "", 32,
         "4689BC866020B3EB9059E236E6AA255AE3FD90CCF398EA8E85F1F7D9B7300635"},
        {"empty pass phrase, simple", 0, kHashSha256, 0x00, "", 16,
         "E3B0C44298FC1C149AFBF4C8996FB924"},
        {"largest count", 3, kHashSha1, 0xFF, "max", 8, "B3DF73ABAEDED700"},
    };
    for (const Case& c : cases) {
        S2kSpecifier specifier;
        specifier.type = c.type;
        specifier.hash = c.hash;
        specifier.count = c.count;
        // Set for the simple type too, where DeriveKey must ignore it.
        std::memcpy(specifier.salt, Salt().Data(), kSaltSize);
        // DeriveKey does not check its specifier, so the test stops here rather than call it with
        // one it does not take.
        ASSERT_TRUE(S2kSupported(specifier)) << c.name;
        std::vector<std::uint8_t> key(c.keySize);
        DeriveKey(specifier, TextOf(c.passPhrase), key.data(), key.size());
        EXPECT_EQ(ToHex(key.data(), key.size()), c.key) << c.name;
    }
}

TEST(StringToKeyTest, CountsAndSupport) {
    // The three counts work out as 16 << 6, 16 << 12 and 31 << 21; the last is the largest a coded
    // byte can give.
    EXPECT_EQ(S2kByteCount(0x00), 1024u);
    EXPECT_EQ(S2kByteCount(0x60), 65536u);
    EXPECT_EQ(S2kByteCount(0xFF), 65011712u);
    struct Case {
        const char* name;
        std::uint8_t type, hash;
        bool supported;
    };
    // Each refused row has either an unknown type with a good hash or a known type with a refused
    // hash, so both halves of the check are tested separately.
    const Case cases[] = {
        {"iterated SHA-256", 3, kHashSha256, true}, {"salted SHA-224", 1, kHashSha224, true},
        {"type 2", 2, kHashSha1, false},            {"GnuPG's type 101", 101, kHashSha1, false},
        {"MD5", 3, 1, false},                       {"RIPEMD-160", 3, 3, false},
        {"hash 0", 0, 0, false},                    {"SHA3-256", 3, 12, false},
    };
    for (const Case& c : cases) {
        // Salt and count keep their defaults because S2kSupported reads neither.
        S2kSpecifier specifier;
        specifier.type = c.type;
        specifier.hash = c.hash;
        EXPECT_EQ(S2kSupported(specifier), c.supported) << c.name;
    }
}

}  // namespace
}  // namespace kri

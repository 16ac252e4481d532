#include "crypto/pgp_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/armor.h"
#include "crypto/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::BytesOf;
using testing::FromHex;
using testing::Sample;
using testing::StdString;
using testing::TextOf;

using Bytes = std::vector<std::uint8_t>;

std::string Encrypt(const Bytes& plain, const char* passPhrase = "secret", bool pad = true) {
    return StdString(PgpEncrypt(BufferOf(plain), passPhrase, "", pad));
}

Bytes Decrypt(const std::string& armored, const std::string& passPhrase = "secret") {
    KRIBuffer result;
    PgpDecrypt(TextOf(armored), TextOf(passPhrase), result);
    return BytesOf(result);
}

// The packets of an armored message, and the armor of packets.
Bytes Packets(const std::string& armored) {
    KRIBuffer data;
    ArmorRead(TextOf(armored), data);
    return BytesOf(data);
}

std::string Armor(const Bytes& packets) {
    return StdString(ArmorWrite(BufferOf(packets), kArmorMessage, ""));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count = std::string::npos) {
    const std::size_t end = count == std::string::npos ? bytes.size() : from + count;
    return Bytes(bytes.begin() + from, bytes.begin() + end);
}

Bytes Text(const std::string& text) { return BytesOf(text); }

TEST(PgpMessageTest, HelloMakesAFortyByteMessage) {
    const std::string armored = Encrypt(Text("Hello"));
    const Bytes packets = Packets(armored);
    ASSERT_EQ(packets.size(), 40u);
    EXPECT_EQ(Slice(packets, 0, 11), FromHex("A8 03 50 47 50 C3 0C 04 03 01 02"));
    EXPECT_EQ(Slice(packets, 19, 3), FromHex("A5 00 12"));
    EXPECT_EQ(Decrypt(armored), Text("Hello   "));
}

TEST(PgpMessageTest, RoundTripAddsOnlyPadding) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 1; n <= 200; ++n) lengths.push_back(n);
    lengths.push_back(65520);
    for (std::size_t n : lengths) {
        Bytes expected = Sample(n);
        expected.resize((n + 7) / 8 * 8, ' ');
        EXPECT_EQ(Decrypt(Encrypt(Sample(n))), expected) << n;
    }
    Bytes zeros = Text("abc");
    zeros.resize(8, 0);
    EXPECT_EQ(Decrypt(Encrypt(Text("abc"), "secret", false)), zeros);
}

// The data packet's two-byte length holds at most 65535 ciphertext bytes; longer
// plaintext takes the four-byte form instead of a cut length.
TEST(PgpMessageTest, LongPlaintextTakesTheFourByteLength) {
    const Bytes at65520 = Packets(Encrypt(Sample(65520)));
    EXPECT_EQ(Slice(at65520, 19, 3), FromHex("A5 FF FA"));
    const Bytes at65521 = Packets(Encrypt(Sample(65521)));
    EXPECT_EQ(Slice(at65521, 19, 5), FromHex("A6 00 01 00 02"));
    EXPECT_EQ(at65521.size(), 24u + 65538);
    Bytes expected = Sample(65521);
    expected.resize(65528, ' ');
    EXPECT_EQ(Decrypt(Armor(at65521)), expected);
}

TEST(PgpMessageTest, EmptyPlaintextDecryptsToNothing) {
    EXPECT_EQ(Packets(Encrypt({})).size(), 32u);
    EXPECT_EQ(Decrypt(Encrypt({})), Bytes());
}

TEST(PgpMessageTest, PassPhrases) {
    const std::string nul("pass\0word", 9);
    EXPECT_EQ(Decrypt(Encrypt(Text("x"), ""), ""), Text("x       "));
    EXPECT_EQ(Decrypt(StdString(PgpEncrypt(BufferOf("y"), TextOf(nul), "", true)), nul), Text("y       "));
    EXPECT_EQ(Decrypt(StdString(PgpEncrypt(BufferOf("y"), TextOf(nul), "", true)), "pass"), Bytes());
    int accepted = 0;
    const std::string armored = Encrypt(Sample(24));
    for (int i = 0; i < 200; ++i) accepted += !Decrypt(armored, "guess " + std::to_string(i)).empty();
    EXPECT_EQ(accepted, 0);
}

// Messages built packet by packet around the ciphertext of one real message.
TEST(PgpMessageTest, PacketLayouts) {
    const Bytes good = Packets(Encrypt(Text("Hello")));
    const Bytes marker = Slice(good, 0, 5);
    const Bytes sessionKey = Slice(good, 5, 14);
    const Bytes data = Slice(good, 19);
    const Bytes ciphertext = Slice(good, 22);
    Bytes iterated = sessionKey;
    iterated[4] = 3;
    Bytes otherCipher = sessionKey;
    otherCipher[3] = 7;
    Bytes md5 = sessionKey;
    md5[5] = 1;
    const Bytes literal = Concat({FromHex("CB 07 62 00 00 00 00 00 00")});
    const Bytes hello = Text("Hello   ");

    struct Case {
        const char* name;
        Bytes packets;
        Bytes expected;
    };
    const Case cases[] = {
        {"as written", good, hello},
        {"no marker", Concat({sessionKey, data}), hello},
        {"other packets skipped", Concat({literal, sessionKey, FromHex("B4 02 AA BB"), data}), hello},
        {"new-format data header", Concat({marker, sessionKey, FromHex("C9 12"), ciphertext}), hello},
        {"new-format five-byte length", Concat({sessionKey, FromHex("C9 FF 00 00 00 12"), ciphertext}), hello},
        {"old-format four-byte length", Concat({sessionKey, FromHex("A6 00 00 00 12"), ciphertext}), hello},
        {"last data packet wins", Concat({sessionKey, FromHex("A5 00 12"), Sample(18), data}), hello},
        {"last session key wins", Concat({otherCipher, sessionKey, data}), hello},
        {"last session key names another cipher", Concat({sessionKey, otherCipher, data}), {}},
        {"iterated and salted", Concat({marker, iterated, data}), {}},
        {"hash other than SHA-1", Concat({marker, md5, data}), {}},
        {"no session key", Concat({marker, data}), {}},
        {"no data", Concat({marker, sessionKey}), {}},
        {"data of 10 bytes", Concat({sessionKey, FromHex("A5 00 0A"), Slice(ciphertext, 0, 10)}), {}},
        {"indeterminate length", Concat({sessionKey, FromHex("A7"), ciphertext}), {}},
        {"partial body length", Concat({sessionKey, FromHex("C9 E1"), ciphertext}), {}},
        {"length past the data", Concat({sessionKey, FromHex("A5 00 13"), ciphertext}), {}},
        {"length 0xFFFFFFFF", Concat({sessionKey, FromHex("A6 FF FF FF FF"), ciphertext}), {}},
        {"session key cut off", Concat({FromHex("C3 05"), Slice(sessionKey, 2, 5), data}), {}},
        {"packets nested in a literal", Concat({FromHex("CB 2B"), sessionKey, Slice(data, 0, 15)}), {}},
        {"not a header", Concat({FromHex("00"), good}), {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decrypt(Armor(c.packets)), c.expected) << c.name;
}

// A literal data packet encrypted as the plaintext comes back whole, header included.
TEST(PgpMessageTest, InnerPacketsAreNotInterpreted) {
    const Bytes literal = Concat({FromHex("CB 0E 62 00 00 00 00 00"), Text("Hello!!!")});
    EXPECT_EQ(Decrypt(Encrypt(literal)), literal);
}

TEST(PgpMessageTest, ReadPacketHeaderForms) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::uint32_t headerSize;
        std::uint8_t tag;
        std::uint32_t length;
    };
    const Case cases[] = {
        {"new, one byte", FromHex("C9 BF"), 2, 9, 191},
        {"new, two bytes", FromHex("C9 C0 00"), 3, 9, 192},
        {"new, two bytes at the top", FromHex("C9 DF FF"), 3, 9, 8383},
        {"new, five bytes", FromHex("C3 FF 01 02 03 04"), 6, 3, 0x01020304},
        {"new, partial", FromHex("C9 E0"), 0, 0, 0},
        {"new, partial top", FromHex("C9 FE"), 0, 0, 0},
        {"new, tag 60", FromHex("FC 01"), 2, 60, 1},
        {"new, tag 20 unknown", FromHex("D4 01"), 2, 0, 1},
        {"old, one byte", FromHex("A8 03"), 2, 10, 3},
        {"old, two bytes", FromHex("A5 01 02"), 3, 9, 0x0102},
        {"old, four bytes", FromHex("A6 FF FF FF FF"), 5, 9, 0xFFFFFFFF},
        {"old, indeterminate", FromHex("A7"), 1, 9, 0},
        {"old, tag 15 unknown", FromHex("BC 00"), 2, 0, 0},
        {"not a header", FromHex("7F 00"), 0, 0, 0},
        {"new, cut off", FromHex("C9"), 0, 0, 0},
        {"new, two bytes cut off", FromHex("C9 C5"), 0, 0, 0},
        {"new, five bytes cut off", FromHex("C9 FF 00 00 00"), 0, 0, 0},
        {"old, cut off", FromHex("A6 00 00 00"), 0, 0, 0},
        {"empty", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const KRIBuffer data = BufferOf(c.bytes);
        std::uint32_t position = 0, length = 0;
        std::uint8_t tag = 0;
        EXPECT_EQ(ReadPacketHeader(data, position, tag, length), c.headerSize) << c.name;
        EXPECT_EQ(position, c.headerSize) << c.name;
        EXPECT_EQ(tag, c.tag) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
    }
}

TEST(PgpMessageTest, ReadSessionKeyPacketFields) {
    struct Case {
        const char* name;
        Bytes body;
        bool ok;
        std::uint32_t used;
        std::uint8_t algorithm, specifier, hash;
        Bytes salt;
    };
    const Bytes salt = FromHex("11 22 33 44 55 66 77 88");
    const Case cases[] = {
        {"salted", Concat({FromHex("04 03 01 02"), salt}), true, 12, 3, 1, 2, salt},
        {"iterated, count not read", Concat({FromHex("04 03 03 02"), salt, FromHex("60")}), true, 12, 3, 3, 2, salt},
        {"simple", FromHex("04 03 00 01"), true, 4, 3, 0, 1, {}},
        {"specifier 2 reads as 0", FromHex("04 03 02 02"), true, 3, 3, 0, 0, {}},
        {"specifier 101 reads as 0", FromHex("04 03 65"), true, 3, 3, 0, 0, {}},
        {"algorithm 10 reads as 0", Concat({FromHex("04 0A 01 02"), salt}), true, 12, 0, 1, 2, salt},
        {"hash 8 reads as SHA-1", Concat({FromHex("04 03 01 08"), salt}), true, 12, 3, 1, 2, salt},
        {"hash 0 reads as SHA-1", FromHex("04 03 00 00"), true, 4, 3, 0, 2, {}},
        {"salt cut off", FromHex("04 03 01 02 11 22"), false, 0, 0, 0, 0, {}},
        {"hash cut off", FromHex("04 03 00"), false, 0, 0, 0, 0, {}},
        {"too short", FromHex("04 03"), false, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const KRIBuffer data = BufferOf(Concat({c.body, Sample(12)}));
        std::uint32_t position = 0;
        SessionKeyFields fields;
        EXPECT_EQ(ReadSessionKeyPacket(data, position, static_cast<std::uint32_t>(c.body.size()), fields), c.ok)
            << c.name;
        EXPECT_EQ(position, c.used) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(fields.version, 4) << c.name;
        EXPECT_EQ(fields.algorithm, c.algorithm) << c.name;
        EXPECT_EQ(fields.specifier, c.specifier) << c.name;
        EXPECT_EQ(fields.hash, c.hash) << c.name;
        EXPECT_EQ(BytesOf(fields.salt), c.salt) << c.name;
    }
}

// Every single-bit change of an armored message is survived, and none passes for the
// original message: the result is empty, or another plaintext, or the change fell on a
// byte the lenient armor reader ignores or reads as the same value ("@" reads as "A",
// both 0), so that the packets themselves are the original ones.
TEST(PgpMessageTest, EveryBitFlipIsSurvivedAndNoticed) {
    const std::string armored = Encrypt(Text("Hello, world"));
    const Bytes original = Decrypt(armored);
    const Bytes packets = Packets(armored);
    for (std::size_t i = 0; i < armored.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = armored;
            changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
            const Bytes result = Decrypt(changed);
            if (!result.empty() && result == original) {
                EXPECT_EQ(Packets(changed), packets) << "byte " << i << " bit " << bit;
            }
        }
    }
}

}  // namespace
}  // namespace kri

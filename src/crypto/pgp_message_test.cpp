/*
 * Tests both message writers and the reader, from exact packet bytes to damaged and hostile-sized
 * input. Small helpers turn byte vectors into buffers and armor and back, so a test can write one
 * real message, cut it into packets, rearrange or alter them, armor the result and read it again.
 * The tag-9 tests go through Decrypt, which shows only the bytes, and a failure there is an empty
 * result. The protected tests go through ReadWith, which also returns the status and the algorithm
 * number.
 */
#include "crypto/pgp_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/armor.h"
#include "crypto/deflate_test_streams.h"
#include "crypto/pgp_content.h"
#include "crypto/zlib_stream.h"
#include "foundation/test_bytes.h"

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

// Takes std::string, not a C string, so that a pass phrase may contain a zero byte.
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

// With Packets this makes a round trip, so altered packets can be fed to the reader without
// touching the armor text itself.
std::string Armor(const Bytes& packets) {
    return StdString(ArmorWrite(BufferOf(packets), kArmorMessage, ""));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Without a count the slice runs to the end. Nothing is clamped: from, and from + count, must lie
// within bytes.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count = std::string::npos) {
    const std::size_t end = count == std::string::npos ? bytes.size() : from + count;
    return Bytes(bytes.begin() + from, bytes.begin() + end);
}

Bytes Text(const std::string& text) { return BytesOf(text); }

// The fixed start and salt take 19 bytes and the data header 3. The ciphertext takes 18: 10 prefix
// bytes and one 8-byte block, since "Hello" is filled up from 5 bytes.
TEST(PgpMessageTest, HelloMakesAFortyByteMessage) {
    const std::string armored = Encrypt(Text("Hello"));
    const Bytes packets = Packets(armored);
    ASSERT_EQ(packets.size(), 40u);
    EXPECT_EQ(Slice(packets, 0, 11), FromHex("A8 03 50 47 50 C3 0C 04 03 01 02"));
    // Bytes 11 to 18 are the random salt and cannot be compared. The length 0x0012 is the 18 bytes
    // of ciphertext.
    EXPECT_EQ(Slice(packets, 19, 3), FromHex("A5 00 12"));
    EXPECT_EQ(Decrypt(armored), Text("Hello   "));
}

TEST(PgpMessageTest, RoundTripAddsOnlyPadding) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 1; n <= 200; ++n) lengths.push_back(n);
    // The longest plaintext that still fits the two-byte length: 65520 + 10 prefix bytes = 65530.
    lengths.push_back(65520);
    for (std::size_t n : lengths) {
        Bytes expected = Sample(n);
        // Rounds up to whole 8-byte blocks: 13 becomes 20 / 8 * 8 = 16, while 8 stays 8, so a full
        // last block gets no extra padding.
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
    // One byte more fills up to 65528, and with the prefix makes 65538 = 0x00010002, too much for
    // two bytes.
    const Bytes at65521 = Packets(Encrypt(Sample(65521)));
    EXPECT_EQ(Slice(at65521, 19, 5), FromHex("A6 00 01 00 02"));
    EXPECT_EQ(at65521.size(), 24u + 65538);
    Bytes expected = Sample(65521);
    expected.resize(65528, ' ');
    EXPECT_EQ(Decrypt(Armor(at65521)), expected);
}

TEST(PgpMessageTest, EmptyPlaintextDecryptsToNothing) {
    // 19 bytes up to the data header, 3 of header and the 10 prefix bytes. The size matters
    // because the empty result checked next would look the same if encryption or decryption had
    // failed.
    EXPECT_EQ(Packets(Encrypt({})).size(), 32u);
    EXPECT_EQ(Decrypt(Encrypt({})), Bytes());
}

TEST(PgpMessageTest, PassPhrases) {
    // The length is given because a plain C string would end at the zero byte.
    const std::string nul("pass\0word", 9);
    EXPECT_EQ(Decrypt(Encrypt(Text("x"), ""), ""), Text("x       "));
    EXPECT_EQ(Decrypt(StdString(PgpEncrypt(BufferOf("y"), TextOf(nul), "", true)), nul),
              Text("y       "));
    // If either side cut the pass phrase at its zero byte, "pass" alone would open this message.
    EXPECT_EQ(Decrypt(StdString(PgpEncrypt(BufferOf("y"), TextOf(nul), "", true)), "pass"),
              Bytes());
    int accepted = 0;
    const std::string armored = Encrypt(Sample(24));
    for (int i = 0; i < 200; ++i)
        accepted += !Decrypt(armored, "guess " + std::to_string(i)).empty();
    EXPECT_EQ(accepted, 0);
}

// Messages built packet by packet around the ciphertext of one real message.
TEST(PgpMessageTest, PacketLayouts) {
    // The message splits at fixed places: marker 0 to 4, session key 5 to 18, data from 19, with
    // the ciphertext after the data packet's 3-byte header at 22.
    const Bytes good = Packets(Encrypt(Text("Hello")));
    const Bytes marker = Slice(good, 0, 5);
    const Bytes sessionKey = Slice(good, 5, 14);
    const Bytes data = Slice(good, 19);
    const Bytes ciphertext = Slice(good, 22);
    // In the session-key packet, index 3 is the cipher, 4 the string-to-key type and 5 the hash,
    // counted from its header byte. Type 3 needs a count byte after the salt, which this 12-byte
    // body does not have.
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
    // Layouts with the same 18 ciphertext bytes (0x12) must decrypt alike whatever header form
    // carries them. The failing ones change one thing each where possible: 0x13 announces one byte
    // more than is there, and a 10-byte data packet holds the prefix but no plaintext, so its
    // empty result is not an error.
    const Case cases[] = {
        {"as written", good, hello},
        {"no marker", Concat({sessionKey, data}), hello},
        {"other packets skipped", Concat({literal, sessionKey, FromHex("B4 02 AA BB"), data}),
         hello},
        {"new-format data header", Concat({marker, sessionKey, FromHex("C9 12"), ciphertext}),
         hello},
        {"new-format five-byte length",
         Concat({sessionKey, FromHex("C9 FF 00 00 00 12"), ciphertext}), hello},
        {"old-format four-byte length", Concat({sessionKey, FromHex("A6 00 00 00 12"), ciphertext}),
         hello},
        {"last data packet wins", Concat({sessionKey, FromHex("A5 00 12"), Sample(18), data}),
         hello},
        {"last session key wins", Concat({otherCipher, sessionKey, data}), hello},
        {"last session key names another cipher", Concat({sessionKey, otherCipher, data}), {}},
        {"iterated and salted", Concat({marker, iterated, data}), {}},
        {"hash other than SHA-1", Concat({marker, md5, data}), {}},
        {"no session key", Concat({marker, data}), {}},
        {"no data", Concat({marker, sessionKey}), {}},
        {"data of 10 bytes",
         Concat({sessionKey, FromHex("A5 00 0A"), Slice(ciphertext, 0, 10)}),
         {}},
        {"indeterminate length", Concat({sessionKey, FromHex("A7"), ciphertext}), {}},
        {"partial body length", Concat({sessionKey, FromHex("C9 E1"), ciphertext}), {}},
        {"length past the data", Concat({sessionKey, FromHex("A5 00 13"), ciphertext}), {}},
        {"length 0xFFFFFFFF", Concat({sessionKey, FromHex("A6 FF FF FF FF"), ciphertext}), {}},
        {"session key cut off", Concat({FromHex("C3 05"), Slice(sessionKey, 2, 5), data}), {}},
        {"packets nested in a literal",
         Concat({FromHex("CB 2B"), sessionKey, Slice(data, 0, 15)}),
         {}},
        {"not a header", Concat({FromHex("00"), good}), {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decrypt(Armor(c.packets)), c.expected) << c.name;
}

// A literal data packet encrypted as the plaintext comes back whole, header included.
TEST(PgpMessageTest, InnerPacketsAreNotInterpreted) {
    // 2 header bytes, 6 of literal fields and 8 of text make 16, two whole blocks, so no padding
    // is added and the comparison can be exact.
    const Bytes literal = Concat({FromHex("CB 0E 62 00 00 00 00 00"), Text("Hello!!!")});
    EXPECT_EQ(Decrypt(Encrypt(literal)), literal);
}

// Every single-bit change of an armored message is survived, and none passes for the
// original message: the result is empty, or another plaintext, or the change fell on a
// byte the lenient armor reader ignores or reads as the same value ("@" reads as "A",
// both 0), so that the packets themselves are the original ones.
TEST(PgpMessageTest, EveryBitFlipIsSurvivedAndNoticed) {
    const std::string armored = Encrypt(Text("Hello, world"));
    const Bytes original = Decrypt(armored);
    const Bytes packets = Packets(armored);
    // Walks the armored text, not the packets, so flips also hit the header and footer lines, the
    // line breaks and the checksum.
    for (std::size_t i = 0; i < armored.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = armored;
            changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
            const Bytes result = Decrypt(changed);
            // An empty or different result needs no further check. Only when the original
            // plaintext comes back must the decoded packets be shown to be unchanged.
            if (!result.empty() && result == original) {
                EXPECT_EQ(Packets(changed), packets) << "byte " << i << " bit " << bit;
            }
        }
    }
}

// --- Integrity-protected messages ---

std::string EncryptProtected(const Bytes& plain, const char* passPhrase = "secret") {
    return StdString(PgpEncryptProtected(BufferOf(plain), passPhrase));
}

// Unlike EncryptProtected, adds no literal packet, so a test decides exactly what lies inside the
// encryption.
std::string Seal(const Bytes& packets, const char* passPhrase = "secret") {
    return StdString(PgpEncryptPackets(BufferOf(packets), passPhrase));
}

struct Read {
    PgpReadStatus status;
    std::uint8_t algorithm;
    Bytes result;
};

Read ReadWith(const std::string& armored, const std::string& passPhrase = "secret",
              bool requireIntegrity = false) {
    // Starts with old content, so a failure that forgot to empty the result would show up in the
    // comparisons.
    KRIBuffer result = BufferOf("left over");
    PgpReadOptions options;
    options.requireIntegrity = requireIntegrity;
    const PgpReadOutcome outcome = PgpRead(TextOf(armored), TextOf(passPhrase), options, result);
    return {outcome.status, outcome.algorithm, BytesOf(result)};
}

// Of the 54 body bytes, 1 is the version and 18 the cipher prefix, a 16-byte block and 2 repeated
// bytes. The literal takes 13: 2 of header, 6 of fields, 5 of text. The detection code takes 22: a
// 2-byte header and a 20-byte SHA-1. 54 is the 0x36 in the header.
TEST(PgpMessageTest, ProtectedLayout) {
    const Bytes packets = Packets(EncryptProtected(Text("Hello")));
    // Session key: version 4, AES-256, iterated and salted, SHA-256, salt, count E0. Data:
    // tag 18, 1 + 18 + 13 + 22 bytes.
    ASSERT_EQ(packets.size(), 15u + 2 + 54);
    EXPECT_EQ(Slice(packets, 0, 6), FromHex("C3 0D 04 09 03 08"));
    EXPECT_EQ(packets[14], 0xE0);
    EXPECT_EQ(Slice(packets, 15, 3), FromHex("D2 36 01"));
    // The salt fills bytes 6 to 13, between the hash byte and the count at 14.
    EXPECT_NE(Slice(Packets(EncryptProtected(Text("Hello"))), 6, 8), Slice(packets, 6, 8))
        << "a new salt each time";
}

// Exactly the plaintext comes back, no padding, at sizes around the block and the
// header's length forms.
TEST(PgpMessageTest, ProtectedRoundTrip) {
    // New-format lengths take one byte up to 191, two up to 8383 and five above. The outer body is
    // 41 bytes longer than the literal packet, so at 150 the literal's length (156) takes one byte
    // and the outer one (199) two; at 8340 they are 8346 and 8390, two bytes and five.
    for (std::size_t n : {0, 1, 15, 16, 17, 150, 8340, 70000}) {
        const Read read = ReadWith(EncryptProtected(Sample(n)));
        EXPECT_EQ(read.status, PgpReadStatus::kOk) << n;
        EXPECT_EQ(read.result, Sample(n)) << n;
    }
}

// Messages changed packet by packet from one protected message of "Hello".
TEST(PgpMessageTest, ProtectedReadCases) {
    const std::string armored = EncryptProtected(Text("Hello"));
    const Bytes good = Packets(armored);
    // The session-key packet takes 15 bytes and the data packet's header 2, so its body starts at
    // 17 with the version byte.
    const Bytes sessionKey = Slice(good, 0, 15);
    const Bytes body = Slice(good, 17);
    const auto changed = [&good](std::size_t at, std::uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    Bytes flipped = good;
    // Byte 30 of the body lies in the encrypted text of the literal, past the version and the
    // prefix, so the key still appears right and only the detection code can notice the change.
    flipped[17 + 30] ^= 0x01;
    Bytes shortened(good.begin(), good.end() - 1);
    // The header's length must shrink with the body, from 54 to 53; otherwise the packet would
    // count as cut off and the detection code would never be checked.
    shortened[16] = static_cast<std::uint8_t>(body.size() - 1);
    // The same body in partial chunks of 32 and 16 bytes and a last one of 6.
    const Bytes partial = Concat({sessionKey, FromHex("D2 E5"), Slice(body, 0, 32), FromHex("E4"),
                                  Slice(body, 32, 16), FromHex("06"), Slice(body, 48)});
    // A public-key session packet (tag 1) takes the place of the pass-phrase one. The reader skips
    // it and reaches the protected data without having seen a session key it can use.
    const Bytes publicKey =
        Concat({FromHex("C1 0C 03 01 02 03 04 05 06 07 08 01 AA BB"), Slice(good, 15)});
    const std::string seed = Encrypt(Text("Hello"));
    const Bytes hello = Text("Hello");

    struct Case {
        const char* name;
        std::string armored;
        std::string passPhrase;
        bool requireIntegrity;
        PgpReadStatus status;
        std::uint8_t algorithm;
    };
    // Offsets given to changed: 3 is the cipher, 4 the string-to-key type, 5 the hash, 16 the data
    // length and 17 the data version. Length 0x40 announces 64 bytes where 54 follow. For the
    // unsupported kinds the number expected back is the one written into the packet.
    const Case cases[] = {
        {"as written", armored, "secret", false, PgpReadStatus::kOk, 0},
        {"integrity required", armored, "secret", true, PgpReadStatus::kOk, 0},
        {"partial body lengths", Armor(partial), "secret", false, PgpReadStatus::kOk, 0},
        {"wrong pass phrase", armored, "Secret", false, PgpReadStatus::kWrongPassPhrase, 0},
        {"a byte of the data changed", Armor(flipped), "secret", false,
         PgpReadStatus::kIntegrityFailed, 0},
        {"detection code cut short", Armor(shortened), "secret", false,
         PgpReadStatus::kIntegrityFailed, 0},
        {"data too short", Armor(Concat({sessionKey, FromHex("D2 05 01 AA BB CC DD")})), "secret",
         false, PgpReadStatus::kDamaged, 0},
        {"data cut off", Armor(changed(16, 0x40)), "secret", false, PgpReadStatus::kDamaged, 0},
        {"cipher Twofish", Armor(changed(3, 10)), "secret", false,
         PgpReadStatus::kUnsupportedCipher, 10},
        {"cipher IDEA", Armor(changed(3, 1)), "secret", false, PgpReadStatus::kUnsupportedCipher,
         1},
        {"hash MD5", Armor(changed(5, 1)), "secret", false, PgpReadStatus::kUnsupportedHash, 1},
        {"string-to-key type 101", Armor(changed(4, 101)), "secret", false,
         PgpReadStatus::kUnsupportedKeyForm, 101},
        {"data version 2", Armor(changed(17, 2)), "secret", false,
         PgpReadStatus::kUnsupportedVersion, 2},
        {"for a public key", Armor(publicKey), "secret", false, PgpReadStatus::kNotForPassPhrase,
         0},
        {"seed message, integrity required", seed, "secret", true, PgpReadStatus::kNotProtected, 0},
        {"seed message, wrong pass phrase", seed, "wrong", false, PgpReadStatus::kNothing, 0},
        {"no message", "Hello", "secret", false, PgpReadStatus::kNothing, 0},
    };
    for (const Case& c : cases) {
        const Read read = ReadWith(c.armored, c.passPhrase, c.requireIntegrity);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.algorithm, c.algorithm) << c.name;
        EXPECT_EQ(read.result, c.status == PgpReadStatus::kOk ? hello : Bytes()) << c.name;
    }
}

// No change to any byte of the data packet's body yields a plaintext.
TEST(PgpMessageTest, EveryChangedDataByteIsRefused) {
    const Bytes good = Packets(EncryptProtected(Text("Hello, world")));
    // Covers the version, prefix, literal and detection code, 61 bytes for this text. Each step
    // derives the key anew over 16 MiB, which is a reason to keep the message short.
    for (std::size_t at = 17; at < good.size(); ++at) {
        Bytes changed = good;
        changed[at] ^= 0x80;
        const Read read = ReadWith(Armor(changed));
        EXPECT_NE(read.status, PgpReadStatus::kOk) << "byte " << at;
        EXPECT_TRUE(read.result.empty()) << "byte " << at;
    }
}

// --- What protected data may hold ---

Bytes Literal(const std::string& text) {
    // Both BytesOf temporaries live until the end of the statement, so the pointer stays valid
    // while LiteralPacket uses it.
    return BytesOf(LiteralPacket(BytesOf(text).data(), text.size()));
}

Bytes Compressed(std::uint8_t algorithm, const Bytes& payload) {
    // Room for the longest header; the resize below cuts it to the bytes really used. The length
    // counts the algorithm byte as well as the payload, so a 13-byte payload gives 14.
    Bytes packet(6);
    WriteNewHeader(packet.data(), kTagCompressed, static_cast<std::uint32_t>(payload.size() + 1));
    packet.resize(NewHeaderSize(static_cast<std::uint32_t>(payload.size() + 1)));
    packet.push_back(algorithm);
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

// A DEFLATE stream of one stored block, and the same in the zlib wrapper.
Bytes Stored(const Bytes& data) {
    // The length and its complement are 16 bits, low byte first, so data may hold at most 65535
    // bytes. 13 bytes give 01 0D 00 F2 FF, where 01 marks the final block, stored.
    const auto n = static_cast<std::uint16_t>(data.size());
    const auto complement = static_cast<std::uint16_t>(~n);
    return Concat({{0x01, std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(complement),
                    std::uint8_t(complement >> 8)},
                   data});
}

Bytes Zlib(const Bytes& data, std::uint32_t change = 0) {
    // Adler-32 starts from 1 and follows the data high byte first. A change other than 0 spoils
    // the checksum and leaves the DEFLATE stream valid.
    const std::uint32_t adler = Adler32(1, data.data(), data.size()) ^ change;
    return Concat({FromHex("78 01"),
                   Stored(data),
                   {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16), std::uint8_t(adler >> 8),
                    std::uint8_t(adler)}});
}

TEST(PgpMessageTest, ProtectedContents) {
    const Bytes hello = Literal("Hello");
    // The length 0x10 is 2 bytes for format and name length, 5 of name, 4 of date and 5 of text.
    // Name and date must not turn up in the result.
    const Bytes textLiteral =
        Concat({FromHex("CB 10 74 05"), Text("a.txt"), FromHex("65 00 00 01"), Text("Hello")});
    const Bytes onePass = FromHex("C4 0D 03 00 08 01 11 22 33 44 55 66 77 88 01");
    // Only four body bytes, far from a complete signature: the signed case expects the literal to
    // be returned without the signature being checked.
    const Bytes signature = FromHex("C2 04 04 00 08 01");
    // Zeros past the 64 MiB limit, compressed once (424 KB), and once more (about 2.7 KB).
    const Bytes bomb = Compressed(kCompressionZip, testing::ZeroBomb(261000));
    const Bytes smallBomb = Compressed(kCompressionZip, testing::DeflateRepeats(bomb, 13));
    // Keeps the case meaningful: under 4 KB of input has to run into the 64 MiB output limit.
    ASSERT_LT(smallBomb.size(), 4096u);

    struct Case {
        const char* name;
        Bytes packets;
        PgpReadStatus status;
        std::uint8_t algorithm;
    };
    // Two layers of compression are accepted and a third is damage, even when the layers are the
    // uncompressed kind. Exactly one literal is required, so none or two are damage too. In the
    // broken ZIP stream, 07 sets the final bit and the reserved block type 3, which DEFLATE does
    // not allow.
    const Case cases[] = {
        {"literal", hello, PgpReadStatus::kOk, 0},
        {"text literal with a name and date", textLiteral, PgpReadStatus::kOk, 0},
        {"uncompressed", Compressed(kCompressionNone, hello), PgpReadStatus::kOk, 0},
        {"ZIP", Compressed(kCompressionZip, Stored(hello)), PgpReadStatus::kOk, 0},
        {"ZLIB", Compressed(kCompressionZlib, Zlib(hello)), PgpReadStatus::kOk, 0},
        {"signed", Concat({onePass, hello, signature}), PgpReadStatus::kOk, 0},
        {"marker first", Concat({FromHex("CA 03 50 47 50"), hello}), PgpReadStatus::kOk, 0},
        {"compressed twice",
         Compressed(kCompressionNone, Compressed(kCompressionZip, Stored(hello))),
         PgpReadStatus::kOk, 0},
        {"compressed three times",
         Compressed(kCompressionNone, Compressed(kCompressionNone, Compressed(0, hello))),
         PgpReadStatus::kDamaged, 0},
        {"ZLIB checksum wrong", Compressed(kCompressionZlib, Zlib(hello, 1)),
         PgpReadStatus::kDamaged, 0},
        {"ZIP stream broken", Compressed(kCompressionZip, FromHex("07")), PgpReadStatus::kDamaged,
         0},
        {"BZip2", Compressed(kCompressionBzip2, FromHex("42 5A 68")),
         PgpReadStatus::kUnsupportedCompression, 3},
        {"compression 110", Compressed(110, hello), PgpReadStatus::kUnsupportedCompression, 110},
        {"no literal", FromHex("CA 03 50 47 50"), PgpReadStatus::kDamaged, 0},
        {"nothing at all", {}, PgpReadStatus::kDamaged, 0},
        {"two literals", Concat({hello, hello}), PgpReadStatus::kDamaged, 0},
        {"a user id", Concat({hello, FromHex("CD 01 41")}), PgpReadStatus::kDamaged, 0},
        {"literal cut off", FromHex("CB 01 62"), PgpReadStatus::kDamaged, 0},
        {"packet cut off", Concat({hello, FromHex("CB 09 62")}), PgpReadStatus::kDamaged, 0},
        {"compression bomb", bomb, PgpReadStatus::kTooLarge, 0},
        {"compression bomb compressed again", smallBomb, PgpReadStatus::kTooLarge, 0},
    };
    for (const Case& c : cases) {
        // Every case is sealed properly, so the pass phrase and detection code pass and the status
        // comes from the contents alone.
        const Read read = ReadWith(Seal(c.packets));
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.algorithm, c.algorithm) << c.name;
        EXPECT_EQ(read.result, c.status == PgpReadStatus::kOk ? Text("Hello") : Bytes()) << c.name;
    }
}

}  // namespace
}  // namespace kri

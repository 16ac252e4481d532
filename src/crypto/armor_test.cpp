#include "crypto/armor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::BytesOf;
using testing::Sample;
using testing::StdString;
using testing::TextOf;

std::string Armored(const std::vector<std::uint8_t>& bytes, const char* version = "") {
    return StdString(ArmorWrite(BufferOf(bytes), kArmorMessage, version));
}

// The data ArmorRead gives, or "unchanged" when it leaves the result alone.
std::string Read(const std::string& text) {
    KRIBuffer result = BufferOf("unchanged");
    ArmorRead(TextOf(text), result);
    return std::string(result.Data(), result.Data() + result.Size());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(ArmorTest, Crc24OfNoBytesAndItsChecksumLine) {
    EXPECT_EQ(Crc24(KRIBuffer()), 0xB704CEu);
    EXPECT_NE(Armored({}).find("\r\n=twTO\r\n"), std::string::npos);
    EXPECT_EQ(Crc24(BufferOf("123456789")), 0x21CF02u);
}

TEST(ArmorTest, WritesTheExactLayout) {
    const std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
    const std::string checksum = Armored(abc).substr(Armored(abc).find("\r\n=") + 3, 4);
    EXPECT_EQ(Armored(abc), "-----BEGIN PGP MESSAGE-----\r\n\r\nYWJj\r\n=" + checksum +
                                "\r\n-----END PGP MESSAGE-----\r\n");
    EXPECT_EQ(Armored(abc, "Quillet 2.1"),
              "-----BEGIN PGP MESSAGE-----\r\nVersion: Quillet 2.1\r\n\r\nYWJj\r\n=" + checksum +
                  "\r\n-----END PGP MESSAGE-----\r\n");
}

TEST(ArmorTest, TypesNameTheirBlocks) {
    struct Case {
        std::uint8_t type;
        const char* begin;
        const char* end;
    };
    const Case cases[] = {
        {kArmorMessage, "-----BEGIN PGP MESSAGE-----", "-----END PGP MESSAGE-----"},
        {kArmorPublicKey, "-----BEGIN PGP PUBLIC KEY BLOCK-----",
         "-----END PGP PUBLIC KEY BLOCK-----"},
        {kArmorPrivateKey, "-----BEGIN PGP PRIVATE KEY BLOCK-----",
         "-----END PGP PRIVATE KEY BLOCK-----"},
        {kArmorSignature, "-----BEGIN PGP SIGNATURE-----", "-----END PGP SIGNATURE-----"},
        {0, "-----BEGIN PGP MESSAGE-----", "-----END PGP MESSAGE-----"},
        {200, "-----BEGIN PGP MESSAGE-----", "-----END PGP MESSAGE-----"},
    };
    for (const Case& c : cases) {
        const std::string text = StdString(ArmorWrite(BufferOf("x"), c.type, ""));
        EXPECT_EQ(text.rfind(c.begin, 0), 0u) << int(c.type);
        EXPECT_NE(text.find(std::string("\r\n") + c.end + "\r\n"), std::string::npos)
            << int(c.type);
        EXPECT_EQ(Read(text), "x") << int(c.type);
    }
}

TEST(ArmorTest, ReadsWhatItWrites) {
    for (std::size_t n : {0, 1, 3, 57, 58, 1000}) {
        const std::vector<std::uint8_t> bytes = Sample(n);
        const std::string expected(bytes.begin(), bytes.end());
        EXPECT_EQ(Read(Armored(bytes)), expected) << n;
        EXPECT_EQ(Read(Armored(bytes, "1.0")), expected) << n;
    }
}

TEST(ArmorTest, ReadingCases) {
    const std::string good = Armored(BytesOf(std::string("attack at dawn")));
    std::string lineFeeds = good;
    for (std::size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;)
        lineFeeds.erase(at, 1);
    std::string blanksAfterLines, carriageReturns;
    for (char c : good) {
        if (c == '\r') blanksAfterLines += " \t ";
        blanksAfterLines += c;
        if (c != '\n') carriageReturns += c;
    }
    std::string changedBody = good;
    changedBody[good.find("\r\n\r\n") + 5] ^= 0x01;
    std::string oneLongLine = good;
    const std::size_t bodyStart = good.find("\r\n\r\n") + 4;
    oneLongLine.insert(bodyStart, std::string(100000, 'A') + "\r\n");

    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"as written", good, "attack at dawn"},
        {"text around it", "Dear reader,\r\n" + good + "\r\nRegards\r\n", "attack at dawn"},
        {"white space around it", " \t\r\n" + good + "\r\n\t ", "attack at dawn"},
        {"BEGIN line in lower case", Replaced(good, "BEGIN PGP MESSAGE", "begin pgp message"),
         "attack at dawn"},
        {"block kind not examined", Replaced(good, "BEGIN PGP MESSAGE", "BEGIN PGP SOMETHING"),
         "attack at dawn"},
        {"END line in lower case", Replaced(good, "-----END PGP", "-----end pgp"), "unchanged"},
        {"line feeds only", lineFeeds, "attack at dawn"},
        {"line feeds and carriage returns mixed", Replaced(good, "\r\n=", "\n="), "attack at dawn"},
        {"checksum with a trailing space", Replaced(good, "\r\n-----END", " \r\n-----END"),
         "attack at dawn"},
        {"blanks after every line", blanksAfterLines, "attack at dawn"},
        {"carriage returns alone", carriageReturns, "unchanged"},
        {"no END line", good.substr(0, good.find("-----END")), "unchanged"},
        {"no BEGIN line", good.substr(good.find("\r\n") + 2), "unchanged"},
        {"no empty line", Replaced(good, "-----\r\n\r\n", "-----\r\n"), "unchanged"},
        {"one body character changed", changedBody, "unchanged"},
        {"wrong checksum", Replaced(good, "\r\n=", "\r\n=A"), "unchanged"},
        {"100,000 characters of garbage on a line", oneLongLine, "unchanged"},
        {"only the frame", "-----BEGIN PGP\r\n-----END PGP", "unchanged"},
        {"empty", "", "unchanged"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.expected) << c.name;
}

// Line breaks are only one way of laying out the body: one line of any length decodes the
// same.
TEST(ArmorTest, ReadsABodyOnOneLongLine) {
    const std::vector<std::uint8_t> bytes = Sample(80000);
    std::string text = Armored(bytes);
    const std::size_t bodyStart = text.find("\r\n\r\n") + 4;
    const std::size_t checksum = text.rfind("\r\n=");
    std::string body = text.substr(bodyStart, checksum - bodyStart);
    std::erase(body, '\r');
    std::erase(body, '\n');
    ASSERT_GT(body.size(), 100000u);
    text.replace(bodyStart, checksum - bodyStart, body);
    EXPECT_EQ(Read(text), std::string(bytes.begin(), bytes.end()));
}

}  // namespace
}  // namespace kri

/*
 * Checks the Base64 encoder and decoder against known texts, against each other and on malformed
 * input. The helpers size their output with the core's own length functions and pass each text in
 * one piece. The known pairs run through both directions separately, so a mistake shared by
 * encoder and decoder, which a round trip would hide, still shows. The last test drives the
 * decoder itself, because it needs two calls on one object.
 */
#include "crypto/base64_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BytesOf;
using testing::FromHex;
using testing::Sample;

std::string Encode(const std::vector<std::uint8_t>& bytes) {
    // "?" is outside the alphabet, so a character the encoder failed to write shows up as a
    // mismatch.
    std::string text(Base64EncodedLength(bytes.size()), '?');
    Base64EncodeBytes(bytes.data(), bytes.size(), text.data());
    return text;
}

std::vector<std::uint8_t> Decode(const std::string& text) {
    // Feed requires room for three characters more than it is given; the count it returns then
    // cuts the vector to the bytes really written.
    std::vector<std::uint8_t> out(Base64DecodedCapacity(text.size() + 3));
    Base64Decoder decoder;
    out.resize(
        decoder.Feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), out.data()));
    return out;
}

struct Pair {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string text;
};

// RFC 4648 section 10, and the single groups that exercise the alphabet's ends.
std::vector<Pair> Pairs() {
    // 00 10 83 splits into the 6-bit values 0, 1, 2, 3, and FB FF BF into 62, 63, 62, 63.
    return {
        {"empty", {}, ""},
        {"f", BytesOf("f"), "Zg=="},
        {"fo", BytesOf("fo"), "Zm8="},
        {"foo", BytesOf("foo"), "Zm9v"},
        {"foob", BytesOf("foob"), "Zm9vYg=="},
        {"fooba", BytesOf("fooba"), "Zm9vYmE="},
        {"foobar", BytesOf("foobar"), "Zm9vYmFy"},
        {"first letters", FromHex("00 10 83"), "ABCD"},
        {"last letters", FromHex("FB FF BF"), "+/+/"},
        {"one byte FF", FromHex("FF"), "/w=="},
    };
}

TEST(Base64CoreTest, EncodesKnownAnswers) {
    for (const Pair& p : Pairs()) EXPECT_EQ(Encode(p.bytes), p.text) << p.name;
}

TEST(Base64CoreTest, DecodesKnownAnswers) {
    for (const Pair& p : Pairs()) EXPECT_EQ(Decode(p.text), p.bytes) << p.name;
}

TEST(Base64CoreTest, LinesOfSeventySixCharacters) {
    EXPECT_EQ(Encode(Sample(57)).size(), 76u);
    EXPECT_EQ(Encode(Sample(57)).find('\r'), std::string::npos);

    const std::string two = Encode(Sample(58));
    ASSERT_EQ(two.size(), 76u + 2 + 4);
    EXPECT_EQ(two.substr(76, 2), "\r\n");
    EXPECT_EQ(two.substr(80), "==");

    const std::string many = Encode(Sample(57 * 5));
    for (std::size_t line = 1; line < 5; ++line) {
        EXPECT_EQ(many.substr(line * 78 - 2, 2), "\r\n") << "line " << line;
    }
    EXPECT_NE(many.substr(many.size() - 2), "\r\n");
}

TEST(Base64CoreTest, DecodesAcrossLineBreaks) {
    // 56 bytes fill a line of 76 characters with a padded group, 57 fill it exactly and 58 start a
    // second line; 114 and 115 do the same one line later.
    for (std::size_t n : {0, 1, 56, 57, 58, 114, 115, 1000}) {
        const std::vector<std::uint8_t> bytes = Sample(n);
        EXPECT_EQ(Decode(Encode(bytes)), bytes) << "length " << n;
    }
}

TEST(Base64CoreTest, OddInput) {
    // In the last case QQ== gives one A and sets both padding flags, so QUJD, which alone is ABC,
    // adds just its first byte.
    const Pair cases[] = {
        {"incomplete group dropped", BytesOf("ABC"), "QUJD" "QUJ"},
        {"line breaks between groups skipped", BytesOf("ABCABC"), "\r\nQUJD\n\rQUJD\r\n"},
        {"line break inside a group is 0", FromHex("40 00 00"), "Q\r\nA"},
        {"outside the alphabet is 0", FromHex("00 00 00"), "*!-."},
        {"padding sticks to later groups", BytesOf("AA"), "QQ==QUJD"},
    };
    for (const Pair& c : cases) EXPECT_EQ(Decode(c.text), c.bytes) << c.name;
}

// Feeding a text in two pieces, split anywhere, decodes like feeding it whole.
TEST(Base64CoreTest, PiecesDecodeLikeTheWhole) {
    // 130 bytes end in a padded group, so the QUI= after it decodes to A alone; splits beyond that
    // padding need the flags to survive between calls.
    const std::string text = Encode(Sample(130)) + "\r\nQUI=";
    const std::vector<std::uint8_t> whole = Decode(text);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t split = 0; split <= text.size(); ++split) {
        // Each of the two calls may ask for three characters of extra room, hence 6.
        std::vector<std::uint8_t> out(Base64DecodedCapacity(text.size() + 6));
        Base64Decoder decoder;
        std::size_t n = decoder.Feed(bytes, split, out.data());
        n += decoder.Feed(bytes + split, text.size() - split, out.data() + n);
        out.resize(n);
        EXPECT_EQ(out, whole) << "split at " << split;
    }
}

}  // namespace
}  // namespace kri

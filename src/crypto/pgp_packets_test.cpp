/*
 * Checks the packet framing with tables of hex bytes, one loop per table. The first test covers
 * headers alone through ReadPacketHeader, the second feeds the result of ReadHeader to ReadBody,
 * and the third writes headers and reads them back. Rows sit on the edges where one length form
 * gives way to the next and where the data stops too early. Each expectation prints its row's name
 * or length, so a failure points to the row.
 */
#include "crypto/pgp_packets.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::BytesOf;
using testing::FromHex;

using Bytes = std::vector<std::uint8_t>;

TEST(PgpPacketsTest, ReadPacketHeaderForms) {
    // A headerSize of 0 marks a row that must be refused; its tag and length are then 0 because
    // the variables passed in must stay untouched.
    struct Case {
        const char* name;
        Bytes bytes;
        std::uint32_t headerSize;
        std::uint8_t tag;
        std::uint32_t length;
    };
    // The first byte combines form and tag: C9 is C0 | 9 in the new format, while A5 is 80 | 9 <<
    // 2 | 1 in the old one. DF FF decodes to (31 << 8) + 255 + 192 = 8383, the top of the two-byte
    // form. Tags 20 and 15 are well formed but must come back as 0.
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
        // Set afresh for each row, so a refused header must leave these zeros behind.
        std::uint32_t position = 0, length = 0;
        std::uint8_t tag = 0;
        EXPECT_EQ(ReadPacketHeader(data, position, tag, length), c.headerSize) << c.name;
        // Reading starts at 0, so the new position equals the header's size, or stays 0 on
        // refusal.
        EXPECT_EQ(position, c.headerSize) << c.name;
        EXPECT_EQ(tag, c.tag) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
    }
}

// Whole packets: every length form, partial chunks joined, bodies cut off.
TEST(PgpPacketsTest, ReadBodyForms) {
    // next is where position must stand after the body. Rows with ok false use only name and
    // bytes, and their position must not move.
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        std::uint8_t tag;
        Bytes body;
        std::size_t next;
    };
    // In CB E1 61 62 01 63, E1 announces 2^1 = 2 bytes, then 01 announces a last single byte, so
    // the body is 61 62 63 and next is 6. The FF closing the first row lies beyond its body and
    // must not be read.
    const Case cases[] = {
        {"new, fixed", FromHex("CB 03 61 62 63 FF"), true, 11, FromHex("61 62 63"), 5},
        {"new, tag 18 kept", FromHex("D2 01 01"), true, 18, FromHex("01"), 3},
        {"old, fixed", FromHex("AC 02 61 62"), true, 11, FromHex("61 62"), 4},
        {"old, indeterminate runs to the end", FromHex("A3 01 02 03"), true, 8, FromHex("01 02 03"),
         4},
        {"partial 2, then 1", FromHex("CB E1 61 62 01 63"), true, 11, FromHex("61 62 63"), 6},
        {"partial 1, 1, then 0", FromHex("CB E0 61 E0 62 00"), true, 11, FromHex("61 62"), 6},
        {"partial, then a two-byte length", Bytes(), true, 11, Bytes(), 0},
        {"partial chunk cut off", FromHex("CB E2 61 62 63"), false, 0, {}, 0},
        {"partial without a next length", FromHex("CB E1 61 62"), false, 0, {}, 0},
        {"next length cut off", FromHex("CB E1 61 62 C5"), false, 0, {}, 0},
        {"fixed body cut off", FromHex("CB 04 61 62 63"), false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        Bytes body = c.body;
        std::size_t next = c.next;
        // Empty bytes mark the row that is built here. It takes 2 + 512 + 2 + 300 = 816 bytes and
        // gives a body of 812.
        if (bytes.empty()) {
            // 2^9 bytes, then 300 bytes in the two-byte form (C0 6C = 192 + 108).
            bytes = FromHex("CB E9");
            bytes.insert(bytes.end(), 512, 0x61);
            bytes.push_back(0xC0);
            bytes.push_back(0x6C);
            bytes.insert(bytes.end(), 300, 0x62);
            body.assign(512, 0x61);
            body.insert(body.end(), 300, 0x62);
            next = bytes.size();
        }
        PacketHeader header;
        // The header must be readable in the failing rows too: what is cut off there is a chunk, a
        // body or a later length, which only ReadBody meets.
        ASSERT_TRUE(ReadHeader(bytes.data(), bytes.size(), 0, header)) << c.name;
        std::size_t position = 0;
        KRIBuffer read;
        EXPECT_EQ(ReadBody(bytes.data(), bytes.size(), position, header, read), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(position, 0u) << c.name;
            continue;
        }
        EXPECT_EQ(header.tag, c.tag) << c.name;
        EXPECT_EQ(BytesOf(read), body) << c.name;
        EXPECT_EQ(position, next) << c.name;
    }
}

TEST(PgpPacketsTest, NewHeadersAtEachLengthForm) {
    struct Case {
        std::uint32_t length;
        const char* header;
    };
    // The pairs 191 and 192, 8383 and 8384 stand on either side of the two switches of form. 8384
    // is 0x20C0, hence the last bytes 20 C0.
    const Case cases[] = {{0, "CB 00"},
                          {191, "CB BF"},
                          {192, "CB C0 00"},
                          {8383, "CB DF FF"},
                          {8384, "CB FF 00 00 20 C0"},
                          {0x01020304, "CB FF 01 02 03 04"}};
    for (const Case& c : cases) {
        // Six bytes hold the longest header: the tag byte, 255 and a four-byte length.
        std::uint8_t out[6];
        std::uint8_t* end = WriteNewHeader(out, kTagLiteralData, c.length);
        EXPECT_EQ(Bytes(out + 0, end), FromHex(c.header)) << c.length;
        EXPECT_EQ(NewHeaderSize(c.length), static_cast<std::uint32_t>(end - out)) << c.length;
        PacketHeader header;
        // No body follows the header in out, so this also shows that ReadHeader does not ask for
        // the body to be present.
        ASSERT_TRUE(ReadHeader(out, end - out, 0, header)) << c.length;
        EXPECT_EQ(header.length, c.length);
    }
}

}  // namespace
}  // namespace kri

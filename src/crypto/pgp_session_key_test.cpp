/*
 * Checks ReadSessionKeyPacket against a table of packet bodies, each placed in front of unrelated
 * bytes. Rows cover the three known specifiers, unknown ones that end the fields, values kept as
 * written, and bodies cut off at each field. MessageKey is not exercised here.
 */
#include "crypto/pgp_session_key.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BufferOf;
using testing::BytesOf;
using testing::FromHex;
using testing::Sample;

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the order given; an empty part adds nothing.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(SessionKeyTest, ReadSessionKeyPacketFields) {
    // used is both the bytes consumed and the final position, since reading starts at 0. When ok
    // is false, used is 0 and the fields after it are not compared.
    struct Case {
        const char* name;
        Bytes body;
        bool ok;
        std::uint32_t used;
        std::uint8_t algorithm, specifier, hash;
        Bytes salt;
        std::uint8_t count;
        Bytes encryptedKey;
    };
    const Bytes salt = FromHex("11 22 33 44 55 66 77 88");
    // used adds up field by field: salted is 3 + 1 + 8 = 12, iterated adds the count for 13, and
    // three bytes of encrypted key make 16. With specifier 2 the fourth byte stays unread, so used
    // is 3 and hash remains 0.
    const Case cases[] = {
        {"salted", Concat({FromHex("04 03 01 02"), salt}), true, 12, 3, 1, 2, salt, 0, {}},
        {"iterated, count read",
         Concat({FromHex("04 03 03 02"), salt, FromHex("60")}),
         true,
         13,
         3,
         3,
         2,
         salt,
         0x60,
         {}},
        {"simple", FromHex("04 03 00 01"), true, 4, 3, 0, 1, {}, 0, {}},
        {"specifier 2 ends the fields", FromHex("04 03 02 02"), true, 3, 3, 2, 0, {}, 0, {}},
        {"specifier 101 ends the fields", FromHex("04 03 65"), true, 3, 3, 101, 0, {}, 0, {}},
        {"algorithm 10 as written",
         Concat({FromHex("04 0A 01 02"), salt}),
         true,
         12,
         10,
         1,
         2,
         salt,
         0,
         {}},
        {"hash 8 as written",
         Concat({FromHex("04 03 01 08"), salt}),
         true,
         12,
         3,
         1,
         8,
         salt,
         0,
         {}},
        {"hash 0 as written", FromHex("04 03 00 00"), true, 4, 3, 0, 0, {}, 0, {}},
        {"encrypted session key", Concat({FromHex("04 09 03 08"), salt, FromHex("E0 A1 A2 A3")}),
         true, 16, 9, 3, 8, salt, 0xE0, FromHex("A1 A2 A3")},
        {"count cut off", Concat({FromHex("04 03 03 02"), salt}), false, 0, 0, 0, 0, {}, 0, {}},
        {"salt cut off", FromHex("04 03 01 02 11 22"), false, 0, 0, 0, 0, {}, 0, {}},
        {"hash cut off", FromHex("04 03 00"), false, 0, 0, 0, 0, {}, 0, {}},
        {"too short", FromHex("04 03"), false, 0, 0, 0, 0, {}, 0, {}},
    };
    for (const Case& c : cases) {
        // The twelve extra bytes make bodyEnd the limit under test. A reader that ran to the end
        // of data would accept the cut-off rows and take the extra bytes as an encrypted key in
        // the others.
        const KRIBuffer data = BufferOf(Concat({c.body, Sample(12)}));
        std::uint32_t position = 0;
        SessionKeyFields fields;
        EXPECT_EQ(
            ReadSessionKeyPacket(data, position, static_cast<std::uint32_t>(c.body.size()), fields),
            c.ok)
            << c.name;
        EXPECT_EQ(position, c.used) << c.name;
        // After a refusal only the unmoved position matters.
        if (!c.ok) continue;
        EXPECT_EQ(fields.version, 4) << c.name;
        EXPECT_EQ(fields.algorithm, c.algorithm) << c.name;
        EXPECT_EQ(fields.specifier, c.specifier) << c.name;
        EXPECT_EQ(fields.hash, c.hash) << c.name;
        EXPECT_EQ(BytesOf(fields.salt), c.salt) << c.name;
        EXPECT_EQ(fields.count, c.count) << c.name;
        EXPECT_EQ(BytesOf(fields.encryptedKey), c.encryptedKey) << c.name;
    }
}

}  // namespace
}  // namespace kri

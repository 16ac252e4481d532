/*
 * Runs a table of messages with published digests through Sha512Context and compares the results
 * as hexadecimal text. Each case makes its own context, gives it the whole message in one Update
 * and calls Finish once. The messages range from empty to many blocks, and the variant in each row
 * selects SHA-512 or SHA-384.
 */
#include "crypto/sha512.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::ToHex;
using Variant = Sha512Context::Variant;

// FIPS 180-4's examples (NIST's one- and two-block messages) and the million-'a' message
// of FIPS 180-2 Appendices C.3 and D.3.
TEST(Sha512Test, KnownAnswers) {
    // 112 bytes, or 896 bits. With the padding's 0x80 byte and 16-byte length that makes 129
    // bytes, one more than a block holds, so the padding runs into a second block.
    const std::string twoBlocks =
        "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
        "nopqrsmnopqrst"
        "nopqrstu";
    struct Case {
        const char* name;
        Variant variant;
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"SHA-512 empty", Variant::kSha512, "",
         "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D28"
         "77EEC2F63B931BD47417A81"
         "A538327AF927DA3E"},
        {"SHA-512 abc", Variant::kSha512, "abc",
         "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A"
         "3FEEBBD454D4423643CE80E"
         "2A9AC94FA54CA49F"},
        {"SHA-512 896 bits", Variant::kSha512, twoBlocks,
         "8E959B75DAE313DA8CF4F72814FC143F8F7779C6EB9F7FA17299AEADB6889018501D289E4900F7E4331B99DEC"
         "4B5433AC7D329EEB6DD2654"
         "5E96E55B874BE909"},
        {"SHA-512 million a", Variant::kSha512, std::string(1000000, 'a'),
         "E718483D0CE769644E2E42C7BC15B4638E1F98B13B2044285632A803AFA973EBDE0FF244877EA60A4CB0432CE"
         "577C31BEB009C5C2C49AA2E"
         "4EADB217AD8CC09B"},
        {"SHA-384 abc", Variant::kSha384, "abc",
         "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA13"
         "4C825A7"},
        {"SHA-384 896 bits", Variant::kSha384, twoBlocks,
         "09330C33F71147E83D192FC782CD1B4753111B173B3B05D22FA08086E3B0F712FCC7C71A557E2DB966C3E9FA9"
         "1746039"},
    };
    for (const Case& c : cases) {
        Sha512Context context(c.variant);
        context.Update(reinterpret_cast<const std::uint8_t*>(c.input.data()), c.input.size());
        // Sized for the longer digest. SHA-384 fills only the first 48 bytes and the rest stay
        // uninitialized, so the comparison must stop at DigestSize().
        std::uint8_t digest[kSha512DigestSize];
        context.Finish(digest);
        EXPECT_EQ(ToHex(digest, context.DigestSize()), c.digest) << c.name;
    }
}

}  // namespace
}  // namespace kri

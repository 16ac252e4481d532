#include "crypto/aes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/aes_bitsliced.h"
#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::FromHex;
using testing::Sample;
using testing::ToHex;
using Bytes = std::vector<std::uint8_t>;

// FIPS 197 Figure 7, row by row.
const char* const kSBox[16] = {
    "63 7C 77 7B F2 6B 6F C5 30 01 67 2B FE D7 AB 76",
    "CA 82 C9 7D FA 59 47 F0 AD D4 A2 AF 9C A4 72 C0",
    "B7 FD 93 26 36 3F F7 CC 34 A5 E5 F1 71 D8 31 15",
    "04 C7 23 C3 18 96 05 9A 07 12 80 E2 EB 27 B2 75",
    "09 83 2C 1A 1B 6E 5A A0 52 3B D6 B3 29 E3 2F 84",
    "53 D1 00 ED 20 FC B1 5B 6A CB BE 39 4A 4C 58 CF",
    "D0 EF AA FB 43 4D 33 85 45 F9 02 7F 50 3C 9F A8",
    "51 A3 40 8F 92 9D 38 F5 BC B6 DA 21 10 FF F3 D2",
    "CD 0C 13 EC 5F 97 44 17 C4 A7 7E 3D 64 5D 19 73",
    "60 81 4F DC 22 2A 90 88 46 EE B8 14 DE 5E 0B DB",
    "E0 32 3A 0A 49 06 24 5C C2 D3 AC 62 91 95 E4 79",
    "E7 C8 37 6D 8D D5 4E A9 6C 56 F4 EA 65 7A AE 08",
    "BA 78 25 2E 1C A6 B4 C6 E8 DD 74 1F 4B BD 8B 8A",
    "70 3E B5 66 48 03 F6 0E 61 35 57 B9 86 C1 1D 9E",
    "E1 F8 98 11 69 D9 8E 94 9B 1E 87 E9 CE 55 28 DF",
    "8C A1 89 0D BF E6 42 68 41 99 2D 0F B0 54 BB 16",
};

// Every byte value goes through the bitsliced S-box at once: 256 bytes, four blocks at
// a time, in every lane.
TEST(AesTest, BitslicedSBoxIsTheTableOfFips197) {
    Bytes all(256), expected;
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    for (const char* row : kSBox) {
        const Bytes bytes = FromHex(row);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    Bytes out(256);
    for (std::size_t at = 0; at < 256; at += 64) {
        std::uint64_t planes[8];
        AesSlice(all.data() + at, 4, planes);
        AesSubBytesSliced(planes);
        AesUnslice(planes, 4, out.data() + at);
    }
    EXPECT_EQ(ToHex(out.data(), out.size()), ToHex(expected.data(), expected.size()));
}

// FIPS 197 Appendix A.1: the last round key of the expansion of the 128-bit example key.
TEST(AesTest, KeyExpansionOfAppendixA) {
    AesSchedule schedule;
    const Bytes key = FromHex("2B7E1516 28AED2A6 ABF71588 09CF4F3C");
    ASSERT_TRUE(AesExpandKey(key.data(), key.size(), schedule));
    EXPECT_EQ(schedule.rounds, 10u);
    EXPECT_EQ(ToHex(schedule.keys[10], 16), "D014F9A8C9EE2589E13F0CC8B6630CA6");
    const Bytes key256 =
        FromHex("603DEB10 15CA71BE 2B73AEF0 857D7781 1F352C07 3B6108D7 2D9810A3 0914DFF4");
    ASSERT_TRUE(AesExpandKey(key256.data(), key256.size(), schedule));
    EXPECT_EQ(schedule.rounds, 14u);
    EXPECT_EQ(ToHex(schedule.keys[14], 16), "FE4890D1E6188D0B046DF344706C631E");
    for (std::size_t size : {0, 15, 17, 20, 33}) {
        AesSchedule untouched;
        untouched.rounds = 99;
        EXPECT_FALSE(AesExpandKey(key256.data(), size, untouched)) << size;
        EXPECT_EQ(untouched.rounds, 99u) << size;
    }
}

class AesEngineTest : public ::testing::TestWithParam<AesEngine> {
 protected:
    void SetUp() override {
        functions_ = AesEngineFunctions(GetParam());
        if (functions_ == nullptr) GTEST_SKIP() << "this processor lacks the engine";
    }
    const AesFunctions* functions_ = nullptr;
};

AesSchedule Schedule(const Bytes& key) {
    AesSchedule schedule;
    EXPECT_TRUE(AesExpandKey(key.data(), key.size(), schedule));
    return schedule;
}

// FIPS 197 Appendices B and C.1 to C.3.
TEST_P(AesEngineTest, BlockKnownAnswers) {
    struct Case {
        const char* name;
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"B", "2B7E151628AED2A6ABF7158809CF4F3C", "3243F6A8885A308D313198A2E0370734",
         "3925841D02DC09FBDC118597196A0B32"},
        {"C.1 AES-128", "000102030405060708090A0B0C0D0E0F", "00112233445566778899AABBCCDDEEFF",
         "69C4E0D86A7B0430D8CDB78070B4C55A"},
        {"C.2 AES-192", "000102030405060708090A0B0C0D0E0F1011121314151617",
         "00112233445566778899AABBCCDDEEFF", "DDA97CA4864CDFE06EAF70A0EC0D7191"},
        {"C.3 AES-256", "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
         "00112233445566778899AABBCCDDEEFF", "8EA2B7CA516745BFEAFC49904B496089"},
    };
    for (const Case& c : cases) {
        const AesSchedule schedule = Schedule(FromHex(c.key));
        Bytes block = FromHex(c.plain);
        functions_->encryptBlocks(schedule, block.data(), block.data(), 1);
        EXPECT_EQ(ToHex(block.data(), block.size()), c.cipher) << c.name;
    }
}

// NIST SP 800-38A F.3.13, F.3.15 and F.3.17 (CFB128), both ways, and cut short inside
// the last block.
TEST_P(AesEngineTest, CfbKnownAnswers) {
    const Bytes iv = FromHex("000102030405060708090A0B0C0D0E0F");
    const Bytes plain = FromHex(
        "6BC1BEE22E409F96E93D7E117393172A AE2D8A571E03AC9C9EB76FAC45AF8E51"
        "30C81C46A35CE411E5FBC1191A0A52EF F69F2445DF4F9B17AD2B417BE66C3710");
    struct Case {
        const char* name;
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"F.3.13", "2B7E151628AED2A6ABF7158809CF4F3C",
         "3B3FD92EB72DAD20333449F8E83CFB4AC8A64537A0B3A93FCDE3CDAD9F1CE58B"
         "26751F67A3CBB140B1808CF187A4F4DFC04B05357C5D1C0EEAC4C66F9FF7F2E6"},
        {"F.3.15", "8E73B0F7DA0E6452C810F32B809079E562F8EAD2522C6B7B",
         "CDC80D6FDDF18CAB34C25909C99A417467CE7F7F81173621961A2B70171D3D7A"
         "2E1E8A1DD59B88B1C8E60FED1EFAC4C9C05F9F9CA9834FA042AE8FBA584B09FF"},
        {"F.3.17", "603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4",
         "DC7E84BFDA79164B7ECD8486985D386039FFED143B28B1C832113C6331E5407B"
         "DF10132415E54B92A13ED0A8267AE2F975A385741AB9CEF82031623D55B1E471"},
    };
    for (const Case& c : cases) {
        const AesSchedule schedule = Schedule(FromHex(c.key));
        const Bytes expected = FromHex(c.cipher);
        for (std::size_t n : {plain.size(), plain.size() - 7}) {
            Bytes data(plain.begin(), plain.begin() + n);
            functions_->cfbEncrypt(schedule, iv.data(), data.data(), n);
            EXPECT_EQ(ToHex(data.data(), n), ToHex(expected.data(), n))
                << c.name << " encrypt " << n;
            functions_->cfbDecrypt(schedule, iv.data(), data.data(), n);
            EXPECT_EQ(ToHex(data.data(), n), ToHex(plain.data(), n)) << c.name << " decrypt " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AesEngineTest,
                         ::testing::Values(AesEngine::kPortable, AesEngine::kAesInstructions),
                         [](const ::testing::TestParamInfo<AesEngine>& info) {
                             return info.param == AesEngine::kPortable ? "Portable"
                                                                       : "AesInstructions";
                         });

// Both engines give the same bytes for every length up to 20 blocks, in both directions,
// with a 256-bit key: the batches of four and of eight and every tail.
TEST(AesTest, EnginesAgreeAtEveryLength) {
    const AesFunctions* instructions = AesEngineFunctions(AesEngine::kAesInstructions);
    if (instructions == nullptr) GTEST_SKIP() << "no AES instructions";
    const AesFunctions* portable = AesEngineFunctions(AesEngine::kPortable);
    const AesSchedule schedule = Schedule(Sample(32));
    const Bytes iv = Sample(16);
    const Bytes input = Sample(20 * 16);
    for (std::size_t n = 0; n <= input.size(); ++n) {
        Bytes a(input.begin(), input.begin() + n), b = a;
        portable->cfbEncrypt(schedule, iv.data(), a.data(), n);
        instructions->cfbEncrypt(schedule, iv.data(), b.data(), n);
        ASSERT_EQ(a, b) << "encrypt " << n;
        portable->cfbDecrypt(schedule, iv.data(), a.data(), n);
        instructions->cfbDecrypt(schedule, iv.data(), b.data(), n);
        ASSERT_EQ(a, b) << "decrypt " << n;
        ASSERT_EQ(a, Bytes(input.begin(), input.begin() + n)) << "round trip " << n;
    }
    Bytes a = input, b = input;
    portable->encryptBlocks(schedule, a.data(), a.data(), 20);
    instructions->encryptBlocks(schedule, b.data(), b.data(), 20);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace kri

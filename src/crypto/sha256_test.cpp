/*
 * Checks SHA-256 and SHA-224 against known digests, on each engine the processor can run, and
 * compares the two engines at lengths 0 to 300. Both paths go through DigestHex, which names the
 * variant and engine explicitly. The one-call function is tested apart, because it chooses its own
 * engine.
 */
#include "crypto/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BytesOf;
using testing::ToHex;
using Variant = Sha256Context::Variant;

struct Sha256Case {
    const char* name;
    // Each case carries its variant, so a single table and a single loop cover both digest
    // lengths.
    Variant variant;
    std::string input;
    const char* digest;
};

// FIPS 180-4's examples (the one- and two-block messages of NIST's example pages) and the
// million-'a' message of FIPS 180-2 Appendix B.3 and C.3.
const std::vector<Sha256Case>& KnownAnswers() {
    // Declared before the table because the table's initialiser copies from it, for one case of
    // each variant.
    static const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    static const std::vector<Sha256Case> cases = {
        {"SHA-256 empty", Variant::kSha256, "",
         "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"SHA-256 abc", Variant::kSha256, "abc",
         "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"SHA-256 448 bits", Variant::kSha256, twoBlocks,
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {"SHA-256 million a", Variant::kSha256, std::string(1000000, 'a'),
         "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
        {"SHA-224 abc", Variant::kSha224, "abc",
         "23097D223405D8228642A477BDA255B32AADBCE4BDA0B3F7E36C9DA7"},
        {"SHA-224 448 bits", Variant::kSha224, twoBlocks,
         "75388B16512776CC5DBA5DA1FD890150B0C6455CB4F58B1952522525"},
        {"SHA-224 million a", Variant::kSha224, std::string(1000000, 'a'),
         "20794655980C91D8BBB4C1EA97618A4BF03F42581948B2EE4EE7AD67"},
    };
    return cases;
}

std::string DigestHex(Variant variant, Sha256Engine engine, const std::uint8_t* data,
                      std::size_t n) {
    Sha256Context context(variant, engine);
    context.Update(data, n);
    // Sized for the longer digest. SHA-224 fills only the first 28 bytes, and DigestSize keeps the
    // unwritten last four out of the hex text.
    std::uint8_t digest[kSha256DigestSize];
    context.Finish(digest);
    return ToHex(digest, context.DigestSize());
}

class Sha256EngineTest : public ::testing::TestWithParam<Sha256Engine> {
 protected:
    // Runs before the body of each test in the suite, so an engine without a block function never
    // reaches a context.
    void SetUp() override {
        if (!Sha256EngineAvailable(GetParam())) GTEST_SKIP() << "this processor lacks the engine";
    }
};

TEST_P(Sha256EngineTest, KnownAnswers) {
    for (const Sha256Case& c : KnownAnswers()) {
        const std::vector<std::uint8_t> input = BytesOf(c.input);
        EXPECT_EQ(DigestHex(c.variant, GetParam(), input.data(), input.size()), c.digest) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Sha256EngineTest,
                         ::testing::Values(Sha256Engine::kPortable, Sha256Engine::kShaExtensions),
                         [](const ::testing::TestParamInfo<Sha256Engine>& info) {
                             // Chooses the readable suffix that tells the two runs of each test
                             // apart in the results.
                             return info.param == Sha256Engine::kPortable ? "Portable"
                                                                          : "ShaExtensions";
                         });

// Every tail length around the one- and two-block padding boundaries, at an odd address.
TEST(Sha256Test, ShaExtensionsAgreeWithPortableAtEveryLength) {
    // Only the extensions need checking here; the portable engine is available everywhere.
    if (!Sha256EngineAvailable(Sha256Engine::kShaExtensions)) GTEST_SKIP() << "no SHA extensions";
    // Index 0 is padding that is never hashed; the data begins at index 1, leaving exactly 300
    // bytes for the longest case.
    std::vector<std::uint8_t> input(1 + 300);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<std::uint8_t>(i * 131 + 7);
    // The range takes in the padding edges: 55 bytes still fit one block with the 0x80 byte and
    // the 8-byte length, while 56 need a second.
    for (std::size_t n = 0; n <= 300; ++n) {
        // Both engines read the same bytes in place, so a mismatch comes from the engines and not
        // from the input.
        EXPECT_EQ(DigestHex(Variant::kSha256, Sha256Engine::kShaExtensions, input.data() + 1, n),
                  DigestHex(Variant::kSha256, Sha256Engine::kPortable, input.data() + 1, n))
            << "length " << n;
    }
}

TEST(Sha256Test, OneCallGivesTheKnownAnswer) {
    std::uint8_t digest[kSha256DigestSize];
    // The explicit length of 3 leaves the literal's terminating zero out of the hash.
    Sha256(reinterpret_cast<const std::uint8_t*>("abc"), 3, digest);
    EXPECT_EQ(ToHex(digest, sizeof digest),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}

}  // namespace
}  // namespace kri

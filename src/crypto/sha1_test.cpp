/*
 * Checks SHA-1 against known digests and its two engines against each other. One table of answers
 * feeds both the suite that runs once per engine and the test of the default engine. Digests are
 * compared as upper-case hex text, so a failure prints both values readably.
 */
#include "crypto/sha1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::BytesOf;
using testing::ToHex;

struct Sha1Case {
    const char* name;
    std::string input;
    const char* digest;
};

// FIPS 180-1 Appendices A and B, and the million-'a' message of Appendix C.
const std::vector<Sha1Case>& KnownAnswers() {
    // Built on the first call and shared by later ones, so the million-byte input is made only
    // once.
    static const std::vector<Sha1Case> cases = {
        {"empty", "", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {"million a", std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
    return cases;
}

std::string DigestHex(Sha1Engine engine, const std::vector<std::uint8_t>& input,
                      std::size_t offset = 0) {
    std::uint8_t digest[kSha1DigestSize];
    // The offset drops leading bytes from the hash: 301 bytes with offset 1 hash the last 300.
    Sha1With(engine, input.data() + offset, input.size() - offset, digest);
    return ToHex(digest, sizeof digest);
}

class Sha1EngineTest : public ::testing::TestWithParam<Sha1Engine> {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, which matters because Sha1With must
        // not be given an unavailable engine.
        if (!Sha1EngineAvailable(GetParam())) GTEST_SKIP() << "this processor lacks the engine";
    }
};

TEST_P(Sha1EngineTest, KnownAnswers) {
    for (const Sha1Case& c : KnownAnswers()) {
        EXPECT_EQ(DigestHex(GetParam(), BytesOf(c.input)), c.digest) << c.name;
    }
}

// Every tail length around the one- and two-block padding boundaries, at an odd address.
TEST(Sha1Test, ShaExtensionsAgreeWithPortableAtEveryLength) {
    if (!Sha1EngineAvailable(Sha1Engine::kShaExtensions)) GTEST_SKIP() << "no SHA extensions";
    std::vector<std::uint8_t> input(1 + 300);
    // The multiplier is odd, so any 256 neighbouring bytes all differ and a misplaced byte changes
    // the input. The pattern starts 7, 138, 13 (269 mod 256).
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<std::uint8_t>(i * 131 + 7);
    for (std::size_t n = 0; n <= 300; ++n) {
        // Holds the skipped byte plus n bytes, so n = 0 leaves one byte and hashes none.
        std::vector<std::uint8_t> prefix(input.begin(), input.begin() + 1 + n);
        EXPECT_EQ(DigestHex(Sha1Engine::kShaExtensions, prefix, 1),
                  DigestHex(Sha1Engine::kPortable, prefix, 1))
            << "length " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, Sha1EngineTest,
                         ::testing::Values(Sha1Engine::kPortable, Sha1Engine::kShaExtensions),
                         [](const ::testing::TestParamInfo<Sha1Engine>& info) {
                             // These become the test name suffixes, which GoogleTest requires to
                             // be unique and free of spaces.
                             return info.param == Sha1Engine::kPortable ? "Portable"
                                                                        : "ShaExtensions";
                         });

TEST(Sha1Test, DefaultEngineGivesTheKnownAnswers) {
    for (const Sha1Case& c : KnownAnswers()) {
        const std::vector<std::uint8_t> input = BytesOf(c.input);
        std::uint8_t digest[kSha1DigestSize];
        // Needs no skip, since the default falls back to the portable engine.
        Sha1(input.data(), input.size(), digest);
        EXPECT_EQ(ToHex(digest, sizeof digest), c.digest) << c.name;
    }
}

}  // namespace
}  // namespace kri

#include "crypto/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace kri {
namespace {

std::vector<std::uint32_t> Draw(KRIRandom& random, int count) {
    std::vector<std::uint32_t> words;
    for (int i = 0; i < count; ++i) words.push_back(random.Next());
    return words;
}

// Park and Miller (1988): from 1 the steps give 16807, 16807^2, 16807^3 mod 2^31 - 1, and
// the 10,000th value is 1043618065.
TEST(RandomGeneratorTest, MinimalStandardSteps) {
    EXPECT_EQ(MinimalStandardStep(1), 16807u);
    EXPECT_EQ(MinimalStandardStep(16807), 282475249u);
    EXPECT_EQ(MinimalStandardStep(282475249), 1622650073u);
    EXPECT_EQ(MinimalStandardStep(0), 0u);
    std::uint32_t x = 1;
    for (int i = 0; i < 10000; ++i) x = MinimalStandardStep(x);
    EXPECT_EQ(x, 1043618065u);
}

// Expected words from a separate model of the generator written from its description: the
// first four, the 250th (the last before the index wraps) and the 1000th.
TEST(RandomGeneratorTest, SequencesFromFixedSeeds) {
    struct Case {
        std::uint32_t seed;
        std::uint32_t first[4];
        std::uint32_t word250, word1000;
    };
    const Case cases[] = {
        {1, {0x96D33093, 0x837B2250, 0xA99C50C7, 0x5C003733}, 0x4F2F9E53, 0x69245737},
        {20240229, {0xFC6C4034, 0xBEFF2FC3, 0x437EFB9B, 0x8C9499C9}, 0x4A437475, 0x9307B41A},
        {0, {0, 0, 0, 0x80000000}, 0, 1},
    };
    for (const Case& c : cases) {
        KRIRandom random(c.seed);
        const std::vector<std::uint32_t> words = Draw(random, 1000);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(words[i], c.first[i]) << "seed " << c.seed << " word " << i;
        EXPECT_EQ(words[249], c.word250) << "seed " << c.seed;
        EXPECT_EQ(words[999], c.word1000) << "seed " << c.seed;
    }
}

TEST(RandomGeneratorTest, SetSeedStartsTheSequenceAgain) {
    KRIRandom a(777), b(777);
    const std::vector<std::uint32_t> first = Draw(a, 600);
    EXPECT_EQ(Draw(b, 600), first);
    a.SetSeed(777);
    EXPECT_EQ(Draw(a, 600), first);
}

}  // namespace
}  // namespace kri

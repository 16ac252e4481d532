#include "foundation/int_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::int32_t> Elements(const KRIIntArray& array) {
    std::vector<std::int32_t> out;
    for (std::uint32_t i = 0; i < array.Count(); ++i) out.push_back(array[i]);
    return out;
}

KRIIntArray Of(std::initializer_list<std::int32_t> values) {
    KRIIntArray array;
    for (const std::int32_t v : values) array.InsertAt(v, UINT32_MAX);
    return array;
}

TEST(KRIIntArray, StartsEmpty) { EXPECT_EQ(KRIIntArray().Count(), 0u); }

TEST(KRIIntArray, SetCountKeepsElementsWhenGrowingAndShrinks) {
    KRIIntArray array = Of({1, 2, 3});
    array.SetCount(5);
    ASSERT_EQ(array.Count(), 5u);
    EXPECT_EQ(array[0], 1);
    EXPECT_EQ(array[2], 3);
    array.SetCount(2);
    EXPECT_EQ(Elements(array), (std::vector<std::int32_t>{1, 2}));
}

TEST(KRIIntArray, AtGrowsToTheIndex) {
    KRIIntArray array = Of({4});
    array.At(3) = 9;
    ASSERT_EQ(array.Count(), 4u);
    EXPECT_EQ(array[0], 4);
    EXPECT_EQ(array[3], 9);
    array.At(1) = -7;
    EXPECT_EQ(array.Count(), 4u);
    EXPECT_EQ(array[1], -7);
}

TEST(KRIIntArray, InsertAt) {
    struct Case {
        const char* name;
        std::uint32_t position;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"front", 0, {7, 1, 2, 3}},
        {"middle", 2, {1, 2, 7, 3}},
        {"end", 3, {1, 2, 3, 7}},
        {"beyond the count", 10, {1, 2, 3, 7}},
        {"minus one as unsigned", std::uint32_t(-1), {1, 2, 3, 7}},
    };
    for (const Case& c : cases) {
        KRIIntArray array = Of({1, 2, 3});
        array.InsertAt(7, c.position);
        EXPECT_EQ(Elements(array), c.expected) << c.name;
    }
}

TEST(KRIIntArray, CopiesAreIndependent) {
    KRIIntArray original = Of({1, 2});
    KRIIntArray copy = original;
    copy.At(0) = 5;
    EXPECT_EQ(original[0], 1);
    EXPECT_EQ(copy[0], 5);
}

TEST(KRIIntArray, CountsBeyondA32BitSizeRaise) {
    KRIIntArray array;
    EXPECT_THROW(array.At(UINT32_MAX), KRIObject::MemoryAllocationFailure);
    EXPECT_THROW(array.SetCount(UINT32_MAX / 4 + 1), KRIObject::MemoryAllocationFailure);
    EXPECT_EQ(array.Count(), 0u);
}

}  // namespace

/*
 * Checks that a string source yields its text in order, ends for good, and ignores later changes
 * to the string it was made from.
 */
#include "crypto/byte_source.h"

#include <gtest/gtest.h>

#include <string>

#include "crypto/test_bytes.h"

namespace kri {
namespace {

std::string Drain(KRIByteSource& source) {
    std::string bytes;
    std::uint8_t b;
    while (source.Next(b)) bytes += static_cast<char>(b);
    return bytes;
}

TEST(StringSourceTest, YieldsTheTextThenEnds) {
    KRIStringSource source(KRIString("abc"));
    EXPECT_EQ(Drain(source), "abc");
    // 7 is a marker: a Next that returns false must leave its argument alone.
    std::uint8_t b = 7;
    EXPECT_FALSE(source.Next(b));
    EXPECT_EQ(b, 7);
}

TEST(StringSourceTest, EndsAtTheFirstNul) {
    // The explicit length 5 keeps the characters after the NUL in the string.
    KRIStringSource source(testing::TextOf(std::string("ab\0cd", 5)));
    EXPECT_EQ(Drain(source), "ab");
}

TEST(StringSourceTest, KeepsItsOwnCopy) {
    KRIString text("xyz");
    KRIStringSource source(text);
    text.Append("!");
    text.SetCharAt(0, 'Q');
    EXPECT_EQ(Drain(source), "xyz");
}

}  // namespace
}  // namespace kri

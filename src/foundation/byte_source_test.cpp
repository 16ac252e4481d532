#include "foundation/byte_source.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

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
    std::uint8_t b = 7;
    EXPECT_FALSE(source.Next(b));
    EXPECT_EQ(b, 7);
}

TEST(StringSourceTest, EndsAtTheFirstNul) {
    KRIStringSource source(testing::TextOf(std::string("ab\0cd", 5)));
    EXPECT_EQ(Drain(source), "ab");
}

// Reads in bulk give the bytes Next gives, however the reads are cut, and end where
// Next ends: at the text's end or its first NUL.
TEST(StringSourceTest, ReadsInBulkWhatNextGives) {
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain", "abcdefghij", "abcdefghij"},
        {"NUL in the middle", std::string("abc\0defg", 8), "abc"},
        {"NUL first", std::string("\0abc", 4), ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        for (std::uint32_t piece : {1u, 3u, 4u, 100u}) {
            KRIStringSource source(testing::TextOf(c.text));
            std::string got;
            std::uint8_t block[100];
            std::uint32_t n;
            while ((n = source.Read(block, piece)) > 0)
                got.append(reinterpret_cast<char*>(block), n);
            EXPECT_EQ(got, c.bytes) << c.name << ", pieces of " << piece;
            std::uint8_t b;
            EXPECT_FALSE(source.Next(b)) << c.name;
            EXPECT_EQ(source.Read(block, piece), 0u) << c.name;
        }
    }
}

// A source that only has Next reads in bulk through it.
TEST(ByteSourceTest, ReadDefaultsToNext) {
    class Counting final : public KRIByteSource {
     public:
        bool Next(std::uint8_t& byte) override {
            if (left_ == 0) return false;
            byte = std::uint8_t('0' + --left_);
            return true;
        }

     private:
        int left_ = 5;
    } source;
    std::uint8_t block[8] = {};
    EXPECT_EQ(source.Read(block, 3), 3u);
    EXPECT_EQ(source.Read(block + 3, 8), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 5), "43210");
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

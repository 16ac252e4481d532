#include "foundation/delimited_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::vector<std::string> Items(const KRIDelimitedList& list) {
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
        const KRIString item = list.Item(i);
        out.emplace_back(item.CStr(), item.Length());
    }
    return out;
}

KRIString Text(const std::string& bytes) {
    return KRIString(bytes.data(), std::uint32_t(bytes.size()));
}

TEST(KRIDelimitedList, Splits) {
    struct Case {
        const char* name;
        std::string text, delimiter;
        std::uint32_t flags;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"empty item inside", "a,b,,c", ",", 0, {"a", "b", "", "c"}},
        {"no delimiter", "abc", ",", 0, {"abc"}},
        {"empty text", "", ",", 0, {}},
        {"empty delimiter", "abc", "", 0, {}},
        {"two empty items at the end", "x,,", ",", 0, {"x", "", ""}},
        {"delimiter at the start", ",x", ",", 0, {"", "x"}},
        {"delimiter alone", ",", ",", 0, {"", ""}},
        {"caseless delimiter", "1AND2and3", "and", kri::kCaseless, {"1", "2", "3"}},
        {"case-sensitive delimiter", "1AND2and3", "and", 0, {"1AND2", "3"}},
        {"occurrences do not overlap", "aaaa", "aa", 0, {"", "", ""}},
        {"odd run of the delimiter", "aaa", "aa", 0, {"", "a"}},
        {"delimiter longer than text", "a", "abc", 0, {"a"}},
        {"line ends", "one\r\ntwo\r\n\r\nthree", "\r\n", 0, {"one", "two", "", "three"}},
        {"NUL delimiter", "a\0b"s, "\0"s, 0, {"a", "b"}},
    };
    for (const Case& c : cases) {
        const KRIDelimitedList list(Text(c.text), Text(c.delimiter), c.flags);
        EXPECT_EQ(Items(list), c.expected) << c.name;
    }
}

TEST(KRIDelimitedList, ItemBeyondTheCountIsEmpty) {
    const KRIDelimitedList list("a,b", ",");
    EXPECT_TRUE(list.Item(2).IsEmpty());
    EXPECT_TRUE(list.Item(UINT32_MAX).IsEmpty());
    const KRIDelimitedList none;
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_TRUE(none.Item(0).IsEmpty());
}

TEST(KRIDelimitedList, CopyKeepsItems) {
    KRIDelimitedList copy;
    {
        const KRIDelimitedList original("p/q/r", "/");
        copy = original;
    }
    EXPECT_EQ(Items(copy), (std::vector<std::string>{"p", "q", "r"}));
}

}  // namespace

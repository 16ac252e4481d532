// The matcher: searches as a table of {pattern, text, found?, start, length}, then the
// capture table, start positions and anchored matches.
#include <gtest/gtest.h>

#include <string>

#include "regex/regex.h"

namespace {

using namespace std::string_literals;

// Builds the string from pointer and length, so a NUL byte inside a pattern or text counts as an
// ordinary byte and does not end it.
KRIString Text(const std::string& s) { return KRIString(s.data(), std::uint32_t(s.size())); }

// start and length are compared only when found is true; rows that expect no match carry zeros
// there.
struct SearchCase {
    const char* name;
    std::string pattern;
    std::string text;
    bool found;
    std::uint32_t start;
    std::uint32_t length;
};

// Greedy matching without backtracking decides many rows. For "a*a" on "aaa", a* takes all three
// bytes from position 0, the second a is then tried at position 3, the end of the text, and fails;
// positions 1 and 2 end the same way. "ab?" on "a" fails because even an optional node does not
// match at the end, while on "ac" b? takes no byte at position 1 and the match has length 1. In
// "(a*){3}" on "b" the first iteration takes no byte and counts as all three.
const SearchCase kSearchCases[] = {
    {"digits", "[0-9]+", "123", true, 0, 3},
    {"digits after letters", "[0-9]+", "ab12", true, 2, 2},
    {"star takes every a", "a*a", "aaa", false, 0, 0},
    {"optional at the end of the text", "ab?", "a", false, 0, 0},
    {"optional absent inside the text", "ab?", "ac", true, 0, 1},
    {"optional present", "ab?", "ab", true, 0, 2},
    {"number with fraction", "[0-9]+(\\.[0-9]+)?", "12.5", true, 0, 4},
    {"number without fraction", "[0-9]+(\\.[0-9]+)?", "12", false, 0, 0},
    {"alternation is not retried", "(a|ab)c", "abc", false, 0, 0},
    {"first alternative wins", "(a|ab)", "ab", true, 0, 1},
    {"second alternative", "x(a|b)", "xb", true, 0, 2},
    {"counted takes its maximum", "a{2,3}", "aaaa", true, 0, 3},
    {"counted below its minimum", "a{3}", "aab", false, 0, 0},
    {"counted repetition is not given back", "[0-9]{1,2}[0-9]", "12", false, 0, 0},
    {"dot refuses carriage return", ".", "\r", false, 0, 0},
    {"dot refuses line feed", "a.b", "a\nb", false, 0, 0},
    {"dot takes NUL", "a.b", "a\0b"s, true, 0, 3},
    {"dot run stops at a line break", ".*", "ab\ncd", true, 0, 2},
    {"line start after line feed", "^b", "a\nb", true, 2, 1},
    {"line start after carriage return", "^b", "a\rb", true, 2, 1},
    {"line start inside a line", "^b", "ab", false, 0, 0},
    {"line end at the end", "a$", "ba", true, 1, 1},
    {"line end before a line break", "a$", "xa\rb", true, 1, 1},
    {"line end inside a line", "a$", "ab", false, 0, 0},
    {"anchored group", "^(ab)$", "ab\n", true, 0, 2},
    {"anchored group inside a line", "^(ab)$", "xab", false, 0, 0},
    {"quantified group with stray dollar", "^(ab)+$", "abab", false, 0, 0},
    {"empty text", "[0-9]*", "", false, 0, 0},
    {"empty pattern", "", "abc", false, 0, 0},
    {"zero-length match", "x*", "abc", true, 0, 0},
    {"negated set", "[^0-9]+", "12ab3", true, 2, 2},
    {"negated empty set takes line breaks", "[^]+", "a\r\nb", true, 0, 4},
    {"space shorthand", "\\s+", " \t\f\v\r", true, 0, 4},
    {"range", "[a-c]+", "xxabcabx", true, 2, 5},
    {"repeated group", "(ab)*c", "ababc", true, 0, 5},
    {"repeated group stops at a partial iteration", "(ab)*c", "abac", true, 3, 1},
    {"counted group", "(ab){2}", "ababab", true, 0, 4},
    {"empty iteration ends the loop", "(a*)*b", "b", true, 0, 1},
    {"empty iteration meets the minimum", "(a*){3}", "b", true, 0, 0},
    {"empty iterations before a byte", "(x?){2,}y", "y", true, 0, 1},
    {"alternation before a group", "x|(y)", "xy", true, 0, 2},
    {"empty alternative never matches", "x|(y)", "y", false, 0, 0},
    {"high bytes", "\xE9+", "a\xE9\xE9", true, 1, 2},
    {"negated set takes high bytes and NUL", "[^a]+", "a\xFF\0\x80"s, true, 1, 3},
    {"date-like", "[0-9]{2}-[0-9]{2}", "a12-34", true, 1, 5},
};

TEST(RegexMatch, SearchFindsTheLeftmostGreedyMatch) {
    for (const SearchCase& c : kSearchCases) {
        // Each row needs its own object, since Compile may be called only once on it.
        KRIRegex regex;
        ASSERT_EQ(regex.Compile(Text(c.pattern)), 0) << c.name;
        const bool found = regex.Search(Text(c.text), 0);
        EXPECT_EQ(found, c.found) << c.name;
        // A wrong found value is already reported above, and without a match row 0 has nothing to
        // compare.
        if (!found || !c.found) continue;
        EXPECT_EQ(regex.Capture(0).start, c.start) << c.name;
        EXPECT_EQ(regex.Capture(0).length, c.length) << c.name;
    }
}

// row selects the capture row to check. start and length are expected there even when found is
// false, because groups write their rows before the attempt as a whole succeeds.
struct CaptureCase {
    const char* name;
    const char* pattern;
    const char* text;
    bool found;
    std::uint32_t row;
    std::uint32_t start;
    std::uint32_t length;
};

// A repeated group records its row once, after its loop, so "(ab)+" on "xabab" gives start 1,
// length 4. Rows outlive failed attempts: "(ab)+c" on "ababxabab" writes {0, 4}, {2, 2}, {5, 4}
// and finally {7, 2}, each time failing at c. In the last row, the repetition starting at 2 has a
// known end, so the row of group 2 is right only if the iteration that wrote it is run again.
const CaptureCase kCaptureCases[] = {
    {"group of the match", "(a)b", "aab", true, 1, 1, 1},
    {"failed attempt leaves its capture", "(ab)c", "abx", false, 1, 0, 2},
    {"second group", "(a)(b)", "ab", true, 2, 1, 1},
    {"repeated group keeps the whole run", "(ab)+", "xabab", true, 1, 1, 4},
    {"untouched row stays zero", "(a)", "a", true, 2, 0, 0},
    {"group inside an anchored alternation that fails", "^[]x|(b)]", "ab", false, 1, 1, 1},
    {"repeated group remembered by the search", "(ab)+c", "ababxabab", false, 1, 7, 2},
    {"group inside a repeated group remembered by the search", "(a[]*|(b.)])*r", "bbba", false, 2,
     2, 2},
};

TEST(RegexMatch, GroupsWriteTheirCaptureRows) {
    for (const CaptureCase& c : kCaptureCases) {
        KRIRegex regex;
        ASSERT_EQ(regex.Compile(c.pattern), 0) << c.name;
        EXPECT_EQ(regex.Search(c.text, 0), c.found) << c.name;
        EXPECT_EQ(regex.Capture(c.row).start, c.start) << c.name;
        EXPECT_EQ(regex.Capture(c.row).length, c.length) << c.name;
    }
}

TEST(RegexMatch, SearchStartsAtTheGivenPosition) {
    KRIRegex regex;
    ASSERT_EQ(regex.Compile("[0-9]+"), 0);
    // The search begins inside the run "12", so the match is the single byte at 1; bytes before
    // the start are not taken in.
    ASSERT_TRUE(regex.Search("12a34", 1));
    EXPECT_EQ(regex.Capture(0).start, 1u);
    EXPECT_EQ(regex.Capture(0).length, 1u);
    ASSERT_TRUE(regex.Search("12a34", 2));
    EXPECT_EQ(regex.Capture(0).start, 3u);
    EXPECT_EQ(regex.Capture(0).length, 2u);
    // 5 is the length of the text, the first start with no byte left to try.
    EXPECT_FALSE(regex.Search("12a34", 5));
    EXPECT_FALSE(regex.Search("12a34", 99));
}

TEST(RegexMatch, MatchAtTriesOnePositionOnly) {
    KRIRegex regex;
    ASSERT_EQ(regex.Compile("[0-9]+"), 0);
    // Search would move on to the digits at 1; MatchAt must not.
    EXPECT_FALSE(regex.MatchAt("a12", 0));
    ASSERT_TRUE(regex.MatchAt("a12", 1));
    EXPECT_EQ(regex.Capture(0).start, 1u);
    EXPECT_EQ(regex.Capture(0).length, 2u);
    EXPECT_FALSE(regex.MatchAt("a12", 3));
}

TEST(RegexMatch, UncompiledAndFailedPatternsMatchNothing) {
    KRIRegex uncompiled;
    EXPECT_FALSE(uncompiled.Search("abc", 0));
    KRIRegex failed;
    // Two bars in one stretch between groups make the compile fail, and after that even the text
    // "ab" must not match.
    ASSERT_NE(failed.Compile("ab|cd|ef"), 0);
    EXPECT_FALSE(failed.Search("ab", 0));
    EXPECT_FALSE(failed.MatchAt("ab", 0));
}

}  // namespace

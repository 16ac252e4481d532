// The compiler, seen through the Dump of the trees it builds: one row per pattern, with
// the tree it must give or "fails".
#include <gtest/gtest.h>

#include <string>

#include "regex/regex.h"

namespace {

using namespace std::string_literals;

// Gives the dumped tree, or "fails" for any nonzero result, so a segmentation failure and a parse
// failure look the same here. Pattern and dump are both passed with their lengths, which lets a
// pattern with a NUL in the middle reach the compiler whole.
std::string Compiled(const std::string& pattern) {
    KRIRegex regex;
    if (regex.Compile(KRIString(pattern.data(), std::uint32_t(pattern.size()))) != 0)
        return "fails";
    const KRIString dump = regex.Dump();
    return std::string(dump.CStr(), dump.Length());
}

// The pattern is a std::string because one row holds a NUL byte; a plain C string would end there
// and test only "a".
struct CompileCase {
    const char* name;
    std::string pattern;
    // The expected trees begin with "cat{" or "[", so the word "fails" cannot be mistaken for one.
    std::string tree;
};

// The outer cat is the root, with one child per piece between group markers; an empty pattern adds
// none, so the root dumps as the leaf "[]". Rows pin the combined effect of all three passes.
// "[[:digit:]a]" becomes "[[0-9]a]": the first ']' closes the bracket, and the last one is then a
// forbidden atom. "[[:space:]]" becomes "[]", whose ']' counts as a member, so the bracket stays
// open. In "^(ab)+$" the group marker follows the '+', which leaves '$' as a piece of its own: an
// empty leaf with an end anchor. Members are dumped in byte order, not pattern order.
const CompileCase kCompileCases[] = {
    {"plain bytes", "abc", "cat{cat{[a][b][c]}}"},
    {"empty pattern", "", "[]"},
    {"any byte", ".+", "cat{cat{.+}}"},
    {"class name alone", "[:alpha:]+", "cat{cat{[A-Za-z]+}}"},
    {"class name in brackets leaves a stray bracket", "[[:alpha:]]", "fails"},
    {"empty class name in brackets never closes", "[[:space:]]", "fails"},
    {"class names around a byte", "[:digit:]{2}-[:digit:]{2}",
     "cat{cat{[0-9]{2,2}[\\x2D][0-9]{2,2}}}"},
    {"class name inside a bracket is replaced in place", "[[:digit:]a]", "fails"},
    {"digit shorthand", "\\d", "cat{cat{[0-9]}}"},
    {"non-digit shorthand", "\\D", "cat{cat{[^0-9]}}"},
    {"unknown shorthand", "\\F", "fails"},
    {"word shorthand takes the space", "\\w", "cat{cat{[\\x200-9A-Z_a-z]}}"},
    {"space shorthand has no CR or LF", "\\s", "cat{cat{[\\x09\\x0B\\x0C\\x20]}}"},
    {"letter shorthands", "\\c\\C", "cat{cat{[A-Za-z][^A-Za-z]}}"},
    {"control byte shorthands", "\\n\\r\\t", "cat{cat{[\\x0A][\\x0D][\\x09]}}"},
    {"escaped backslash protects no shorthand", "\\\\d", "fails"},
    {"comma outside brackets", "a,b", "fails"},
    {"comma inside brackets", "[,]", "cat{cat{[,]}}"},
    {"one alternation", "ab|cd", "cat{alt{cat{[a][b]}|cat{[c][d]}}}"},
    {"two bars in one stretch", "a|b|c", "fails"},
    {"group with alternation, then a stretch", "(a|b)c",
     "cat{group1{alt{cat{[a]}|cat{[b]}}}cat{[c]}}"},
    {"empty second alternative", "x|(y)", "cat{alt{cat{[x]}|[]}group1{cat{[y]}}}"},
    {"nested group", "((a))", "fails"},
    {"bar inside brackets puts a group in an alternation", "[]x|(b)]",
     "cat{alt{cat{[]}|group1{cat{[b]}}}}"},
    {"escaped dot starred", "\\.*", "cat{cat{[.]*}}"},
    {"escaped star alone", "\\*", "cat{cat{[*]}}"},
    {"trailing backslash", "a\\", "fails"},
    {"escaped bar is not an escape", "\\|", "fails"},
    {"exact count", "a{3}", "cat{cat{[a]{3,3}}}"},
    {"at least", "a{2,}", "cat{cat{[a]{2,}}}"},
    {"at most", "a{,5}", "cat{cat{[a]{0,5}}}"},
    {"bare comma in braces", "a{,}", "cat{cat{[a]{0,}}}"},
    {"each comma restarts the maximum", "a{2,3,4}", "cat{cat{[a]{2,4}}}"},
    {"counts capped at 255", "a{300}", "cat{cat{[a]{255,255}}}"},
    {"minimum above maximum", "a{3,2}", "fails"},
    {"minimum above an open maximum", "a{3,0}", "cat{cat{[a]{3,}}}"},
    {"empty braces", "a{}", "fails"},
    {"unclosed braces", "a{2", "fails"},
    {"letter in braces", "a{1x}", "fails"},
    {"quantifier on a quantifier", "a**", "fails"},
    {"optional", "a?", "cat{cat{[a]?}}"},
    {"bracket first member", "[]a]", "cat{cat{[\\x5Da]}}"},
    {"dash last", "[a-]", "cat{cat{[\\x2Da]}}"},
    {"dash first", "[-a]", "cat{cat{[\\x2Da]}}"},
    {"range", "[a-c]", "cat{cat{[a-c]}}"},
    {"reversed range keeps its start", "[z-a]", "cat{cat{[z]}}"},
    {"chained ranges", "[a-c-e]", "cat{cat{[a-e]}}"},
    {"range ends at 127", "[ -\x7F]", "cat{cat{[\\x20-\\x7F]}}"},
    {"range above 127 adds nothing", "[a-\xE9]", "cat{cat{[a]}}"},
    {"negated set", "[^a-c]", "cat{cat{[^a-c]}}"},
    {"negated empty set", "[^]", "cat{cat{[^]}}"},
    {"backslash is a member in brackets", "[\\a]", "cat{cat{[\\x5Ca]}}"},
    {"shorthand inside brackets is replaced in place", "[\\d]", "fails"},
    {"bracket with braces", "[ab]{2,3}", "cat{cat{[ab]{2,3}}}"},
    {"bracket with unclosed braces", "[ab]{2", "fails"},
    {"bracket left open", "[ab", "fails"},
    {"empty bracket never closes", "[]", "fails"},
    {"bracket split by a bar", "[a|b]", "fails"},
    {"stray closing bracket", "a]", "fails"},
    {"stray closing parenthesis", "a)", "fails"},
    {"group left open", "(ab", "fails"},
    {"group with unclosed braces", "(ab){2", "fails"},
    {"anchored group", "^(ab)$", "cat{^group1{cat{[a][b]}}$}"},
    {"quantified group loses its dollar", "^(ab)+$", "cat{^group1{cat{[a][b]}}+[]$}"},
    {"group with braces", "(ab){2,3}", "cat{group1{cat{[a][b]}}{2,3}}"},
    {"empty group", "()", "cat{group1{[]}}"},
    {"anchors inside a group", "(^a$)", "cat{group1{^cat{[a]}$}}"},
    {"anchored stretch", "^abc$", "cat{^cat{[a][b][c]}$}"},
    {"anchor bytes inside a stretch", "a^b$c", "cat{cat{[a][\\x5E][b][$][c]}}"},
    {"nine groups", "(a)(b)(c)(d)(e)(f)(g)(h)(i)",
     "cat{group1{cat{[a]}}group2{cat{[b]}}group3{cat{[c]}}group4{cat{[d]}}group5{cat{[e]}}"
     "group6{cat{[f]}}group7{cat{[g]}}group8{cat{[h]}}group9{cat{[i]}}}"},
    {"ten groups", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "fails"},
    {"group inside a split bracket", "[]x|(b)]", "cat{alt{cat{[]}|group1{cat{[b]}}}}"},
    {"nested groups inside a split bracket", "[]x|((((((((((b))))))))))]", "fails"},
    {"high bytes are atoms", "\xE9\xFF+", "cat{cat{[\\xE9][\\xFF]+}}"},
    {"NUL is an atom", "a\0b"s, "cat{cat{[a][\\x00][b]}}"},
    {"group marker byte in the pattern cuts it", "a\x02z", "cat{cat{[a]}cat{[z]}}"},
};

TEST(RegexCompile, BuildsTheTreeOrFails) {
    // EXPECT_EQ does not stop the loop, so one run reports every row that differs, each under its
    // name.
    for (const CompileCase& c : kCompileCases) EXPECT_EQ(Compiled(c.pattern), c.tree) << c.name;
}

// Checks the sign of the result, which Compiled folds away: a positive number is a position in the
// marked text where segmentation stopped, and -1 means that the text was marked in full but no
// tree could be built from it.
TEST(RegexCompile, TellsSegmentationFailuresFromParseFailures) {
    struct Case {
        const char* name;
        const char* pattern;
        bool segmentation;
    };
    // For "((a))" the marked text holds a group marker and '(' when the second '(' arrives, so
    // MarkSegments returns 2. "\F" passes segmentation, where a backslash means nothing, and fails
    // only when the atoms are read. The ten groups are also marked without trouble; the parser
    // refuses the tenth because its count exceeds kMaxGroups.
    const Case cases[] = {
        {"nested group", "((a))", true},  {"bracket left open", "x[ab", true},
        {"group left open", "(ab", true}, {"unclosed braces", "[a]{2", true},
        {"forbidden atom", "a,b", false}, {"bad escape", "\\F", false},
        {"two bars", "a|b|c", false},     {"ten groups", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", false},
    };
    for (const Case& c : cases) {
        // A new object for each pattern keeps a result from depending on the compile before it.
        KRIRegex regex;
        const std::int32_t result = regex.Compile(c.pattern);
        // Only the sign of a segmentation failure is checked, so the exact position can change
        // without breaking this test, while a parse failure must be exactly -1.
        if (c.segmentation)
            EXPECT_GT(result, 0) << c.name;
        else
            EXPECT_EQ(result, -1) << c.name;
    }
}

}  // namespace

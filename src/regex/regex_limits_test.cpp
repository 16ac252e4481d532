// Hostile and oversized input: huge patterns, deep brace nesting, every byte value, long
// texts on a small thread stack, and patterns whose naive matching is quadratic. Each
// must give a failed compile or a defined match result; a quadratic matcher would not
// finish within the test's time limit.
#include <gtest/gtest.h>

#include <string>

#include "platform/thread.h"
#include "regex/regex.h"

namespace {

KRIString Text(const std::string& s) { return KRIString(s.data(), std::uint32_t(s.size())); }

// Compiles the pattern and matches it at position 0: the match length, or -1.
std::int64_t MatchLength(const std::string& pattern, const std::string& text) {
    KRIRegex regex;
    if (regex.Compile(Text(pattern)) != 0) return -2;
    if (!regex.MatchAt(Text(text), 0)) return -1;
    return regex.Capture(0).length;
}

std::string Repeat(const std::string& unit, std::size_t times) {
    std::string s;
    s.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i) s += unit;
    return s;
}

TEST(RegexLimits, HugePatternsCompileOrFail) {
    struct Case {
        const char* name;
        std::string pattern;
        bool compiles;
    };
    const Case cases[] = {
        {"100,000 bytes", std::string(100000, 'a'), true},
        {"50,000 shorthands", Repeat("\\d", 50000), true},
        {"50,000 class names", Repeat("[:alnum:]", 50000), true},
        {"100,000 open parentheses", std::string(100000, '('), false},
        {"100,000 open brackets", std::string(100000, '['), false},
        {"100,000 bars", std::string(100000, '|'), false},
        {"10,000 nested braces", std::string(10000, '{') + std::string(10000, '}'), false},
        {"10,000 nested braces after a bracket",
         "[a]" + std::string(10000, '{') + std::string(10000, '}'), false},
        {"a brace of 100,000 digits", "a{" + std::string(100000, '9') + "}", true},
    };
    for (const Case& c : cases) {
        KRIRegex regex;
        EXPECT_EQ(regex.Compile(Text(c.pattern)) == 0, c.compiles) << c.name;
    }
}

TEST(RegexLimits, HugePatternsMatch) {
    EXPECT_EQ(MatchLength(std::string(100000, 'a'), std::string(100000, 'a')), 100000);
    EXPECT_EQ(MatchLength(Repeat("\\d", 50000), std::string(50000, '7')), 50000);
    EXPECT_EQ(MatchLength("a{" + std::string(100000, '9') + "}", std::string(300, 'a')), 255);
}

TEST(RegexLimits, EveryByteValueIsAMemberOrAnAtom) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        const std::string three(3, char(b));
        const bool marker = b == 1 || b == 2;
        if (!marker && b != '|') {
            EXPECT_EQ(MatchLength("[" + byte + "]+", three), 3) << "byte " << b;
        }
        const bool special = std::string("()*+,?[]{}\\|^").find(char(b)) != std::string::npos;
        if (!marker && !special) {
            EXPECT_EQ(MatchLength(byte + "*", three), 3) << "byte " << b;
        }
    }
}

struct StackRun {
    const std::string* pattern;
    const std::string* text;
    std::int64_t length = -3;
};

void MatchOnThread(void* argument) {
    auto* run = static_cast<StackRun*>(argument);
    run->length = MatchLength(*run->pattern, *run->text);
}

// Runs the match on a thread with a 64 KiB stack; a stack that grew with the text would
// overflow it and crash the test.
std::int64_t MatchOnSmallStack(const std::string& pattern, const std::string& text) {
    StackRun run{&pattern, &text};
    kri::platform::ThreadHandle thread =
        kri::platform::StartThread(&MatchOnThread, &run, 64 * 1024);
    EXPECT_TRUE(thread.IsValid());
    kri::platform::JoinThread(thread);
    return run.length;
}

TEST(RegexLimits, HundredMebibytesOnA64KibibyteStack) {
    const std::size_t size = std::size_t(100) << 20;
    EXPECT_EQ(MatchOnSmallStack("[0-9]+", std::string(size, '5')), std::int64_t(size));
    EXPECT_EQ(MatchOnSmallStack("([a-z]+ )*", Repeat("word ", size / 5)), std::int64_t(size));
}

TEST(RegexLimits, FailedAlternativesDoNotRescanTheText) {
    const std::size_t size = std::size_t(1) << 20;
    const std::string letters(size, 'a');
    // Each iteration's first side scans the run of a's to its end and fails.
    EXPECT_EQ(MatchLength("(a*b|a)+", letters), std::int64_t(size));
    EXPECT_EQ(MatchLength("([a-z]*[0-9]|.)*", letters), std::int64_t(size));
    KRIRegex regex;
    ASSERT_EQ(regex.Compile("[0-9]+x"), 0);
    EXPECT_FALSE(regex.Search(Text(std::string(size, '1')), 0));
}

}  // namespace

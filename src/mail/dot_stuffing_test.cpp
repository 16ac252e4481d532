/*
 * Runs both directions of dot stuffing over tables of input and expected text. Each row becomes a
 * KRIString, is changed in place by the function under test and is compared as a std::string. A
 * mismatch prints the row's name and does not stop the later rows.
 */
#include "mail/dot_stuffing.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

TEST(DotStuff, Table) {
    struct Case {
        const char* name;
        std::string text, expected;
    };
    // The NUL row gives its byte counts, 6 and 7, because a std::string built from the bare
    // literal would end at the NUL. In the row with LF first, the dot is at offset 1, where there
    // is no byte two places back to test for CR.
    const Case cases[] = {
        {"no dots", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"dot line inside", "a\r\n.hidden\r\n", "a\r\n..hidden\r\n"},
        {"dot at the very start", ".x\r\n", "..x\r\n"},
        {"lone dot line", "a\r\n.\r\nb", "a\r\n..\r\nb"},
        {"already stuffed gains one more", "a\r\n..x", "a\r\n...x"},
        {"dot not at a line start", "a.b\r\nc.", "a.b\r\nc."},
        {"bare LF is no line end", "a\n.b", "a\n.b"},
        {"empty", "", ""},
        {"dot lines one after another", "a\r\n.\r\n.\r\n.x", "a\r\n..\r\n..\r\n..x"},
        {"dot as the last byte", "a\r\n.", "a\r\n.."},
        {"line end first", "\r\n.x", "\r\n..x"},
        {"LF at the very start", "\n.x", "\n.x"},
        {"NUL before the line end", std::string("a\0\r\n.b", 6), std::string("a\0\r\n..b", 7)},
    };
    for (const Case& c : cases) {
        KRIString text = TextOf(c.text);
        DotStuff(text);
        EXPECT_EQ(StdString(text), c.expected) << c.name;
    }
}

TEST(UndoDotStuffLine, RemovesTheAddedDotOnly) {
    struct Case {
        const char* name;
        std::string line, expected;
    };
    // One dot goes at most, so ".." becomes "." and not an empty line.
    const Case cases[] = {
        {"stuffed line", "..hidden", ".hidden"},
        {"stuffed lone dot", "..", "."},
        {"plain line", "text", "text"},
        {"empty line", "", ""},
    };
    for (const Case& c : cases) {
        KRIString line = TextOf(c.line);
        UndoDotStuffLine(line);
        EXPECT_EQ(StdString(line), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kri

/*
 * Checks the encoder in two ways: a table compares exact outputs, one rule or boundary per row,
 * and a long mixed text is checked for line length alone.
 */
#include "mail/quoted_printable.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

TEST(QuotedPrintable, Table) {
    struct Case {
        const char* name;
        std::string text;
        std::string encoded;
    };
    const std::string a75(75, 'a');
    // "e" stands in a literal of its own because a \x escape takes in every hexadecimal digit that
    // follows it.
    const Case cases[] = {
        {"ASCII stays", "Hello, world", "Hello, world"},
        {"UTF-8 letters", "Gr\xC3\xBC\xC3\x9F" "e", "Gr=C3=BC=C3=9Fe"},
        {"equals sign", "a=b", "a=3Db"},
        {"hard line breaks stay", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"blank before a line end", "a \r\nb\t", "a=20\r\nb=09"},
        {"blanks inside a line stay", "a  b", "a  b"},
        {"lone CR and LF", "a\rb\nc", "a=0Db=0Ac"},
        {"control bytes", std::string("\x01\x7f", 2), "=01=7F"},
        {"75 characters fit a line", a75, a75},
        {"the 76th goes on a soft break", a75 + "b", a75 + "=\r\nb"},
        {"an escape is never split", std::string(73, 'a') + "\xC3\xBC",
         std::string(73, 'a') + "=\r\n=C3=BC"},
        {"a soft break before a blank keeps it", std::string(75, 'a') + " b", a75 + "=\r\n b"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(QuotedPrintable(TextOf(c.text))), c.encoded) << c.name;
}

TEST(QuotedPrintable, NoLineIsLongerThan76) {
    std::string text;
    // Three-byte characters, nine columns once escaped, and single blanks come at different
    // intervals, so soft breaks meet varied columns.
    for (int i = 0; i < 500; ++i) text += (i % 7 == 0) ? "\xE2\x82\xAC" : (i % 11 == 0 ? " " : "x");
    const std::string encoded = StdString(QuotedPrintable(TextOf(text)));
    std::size_t start = 0;
    // The measured length leaves out CR LF but counts the "=" of a soft break; the tail has no CR
    // LF and is measured after the loop.
    for (std::size_t end; (end = encoded.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 76u);
    EXPECT_LE(encoded.size() - start, 76u);
}

}  // namespace
}  // namespace kri

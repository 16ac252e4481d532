/*
 * Compares the exact bytes of encoded words, unstructured headers and address headers with tables
 * of expected output, and checks line limits on texts too long to spell out. TextOf turns each
 * input into the string type the functions take and StdString turns the result back, so the
 * comparisons run on plain byte strings. Each row carries a name that is printed on failure, and a
 * failed EXPECT lets the remaining rows run.
 */
#include "mail/header_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

// "Grüße" and the like: two-byte letters, so a word's cut shows where it falls.
std::string Umlauts(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\xC3\xBC";
    return text;
}

// Measures lines without their CR LF but with the blank that opens a folded one. Text after the
// last CR LF is not counted, so a text without any gives 0; "ab\r\nabcd\r\n" gives 4.
std::size_t LongestLine(const std::string& text) {
    std::size_t longest = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        longest = std::max(longest, end - start);
    return longest;
}

TEST(EncodedWords, Table) {
    struct Case {
        const char* name;
        std::string text;
        std::string words;
    };
    // The literal is split after \x9F because the "e" that follows is a hex digit and would be
    // read into the escape. A full word has 64 characters: 39 bytes make 52 in base64, and the
    // frame around them takes 12.
    const Case cases[] = {
        {"empty", "", ""},
        {"one word", "Gr\xC3\xBC\xC3\x9F" "e", "=?UTF-8?B?R3LDvMOfZQ==?="},
        // 20 two-byte letters are 40 bytes: a cut at 39 would split one, so 38 and 2.
        {"a letter is never cut", Umlauts(20),
         "=?UTF-8?B?w7zDvMO8w7zDvMO8w7zDvMO8w7zDvMO8w7zDvMO8w7zDvMO8w7w=?= =?UTF-8?B?w7w=?="},
        {"ASCII cut at 39", std::string(40, 'a'),
         "=?UTF-8?B?" "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh" "?= =?UTF-8?B?YQ==?="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(EncodedWords(TextOf(c.text))), c.words) << c.name;
}

TEST(UnstructuredHeader, Table) {
    struct Case {
        const char* name;
        std::string value;
        std::string line;
    };
    // Fourteen times "word " and then "end" make 73 bytes. Two of these joined by a blank, behind
    // the 9-byte name, give 156 and so need two folds.
    const std::string words70 = [] {
        std::string s;
        for (int i = 0; i < 14; ++i) s += "word ";
        return s + "end";
    }();
    // "Subject: " and 67 more bytes reach kFoldWidth exactly, so that row must stay unfolded. In
    // the long row the first line ends at 73 bytes, since one more " word" would make 78. The
    // 200-byte value passes 76 but not 998, so it stays ASCII on one line.
    const Case cases[] = {
        {"short ASCII as it is", "Hello there", "Subject: Hello there\r\n"},
        {"76 characters as they are", std::string(67, 'x'),
         "Subject: " + std::string(67, 'x') + "\r\n"},
        {"long ASCII folds at a blank", words70 + " " + words70,
         "Subject: word word word word word word word word word word word word word\r\n"
         " word end word word word word word word word word word word word word word\r\n word "
         "end\r\n"},
        {"no blank: one long line", std::string(200, 'y'),
         "Subject: " + std::string(200, 'y') + "\r\n"},
        {"not ASCII",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         "Subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n"},
        {"a run of blanks folds before its last", std::string(70, 'a') + "   b",
         "Subject: " + std::string(70, 'a') + "  \r\n b\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(UnstructuredHeader("Subject: ", TextOf(c.value))), c.line) << c.name;
}

TEST(UnstructuredHeader, LinesStayWithinTheirLimits) {
    struct Case {
        const char* name;
        std::string value;
        std::size_t limit;
    };
    // With its name the first value would be a line of 3009 bytes that cannot fold, so it must
    // become encoded words; the limit to meet is then 76, not 998.
    const Case cases[] = {
        {"ASCII without a blank past 998", std::string(3000, 'z'), kFoldWidth},
        {"long text that is not ASCII", Umlauts(600), kFoldWidth},
        {"long ASCII with blanks", [] {
             std::string s;
             for (int i = 0; i < 300; ++i) s += "abc ";
             return s;
         }(), kFoldWidth},
    };
    for (const Case& c : cases) {
        const std::string line = StdString(UnstructuredHeader("Subject: ", TextOf(c.value)));
        EXPECT_LE(LongestLine(line), c.limit) << c.name;
        // LongestLine skips a tail without CR LF, so this check also makes sure that no part of
        // the header went unmeasured.
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << c.name;
    }
}

TEST(AddressHeader, Table) {
    struct Case {
        const char* name;
        std::string list;
        std::string line;
    };
    std::string many;
    // Eight addresses of 19 bytes and seven commas make 159 bytes, too long for one line.
    for (char digit = '0'; digit < '8'; ++digit) {
        if (digit > '0') many += ',';
        many += "person";
        many += digit;
        many += "@example.org";
    }
    // A comma inside quotes belongs to the name. The blank before the quoted name is kept, hence
    // two after "To:". In the long list the first three addresses end at 66 bytes, and a fourth
    // would pass 76.
    const Case cases[] = {
        {"bare addresses as they are", "a@x,b@y", "To: a@x,b@y\r\n"},
        {"ASCII names as they are", "Ada <a@x>, \"B, C\" <b@y>",
         "To: Ada <a@x>, \"B, C\" <b@y>\r\n"},
        {"a name that is not ASCII", "J\xC3\xBCrgen <j@x>",
         "To: =?UTF-8?B?SsO8cmdlbg==?= <j@x>\r\n"},
        {"a quoted name is unquoted first", " \"M\xC3\xBCller, J\" <j@x>,a@y",
         "To:  =?UTF-8?B?TcO8bGxlciwgSg==?= <j@x>,a@y\r\n"},
        {"an address that is not ASCII stays", "j\xC3\xBC@x", "To: j\xC3\xBC@x\r\n"},
        {"a long list folds between addresses", many,
         "To: person0@example.org, person1@example.org, person2@example.org,\r\n"
         " person3@example.org, person4@example.org, person5@example.org,\r\n"
         " person6@example.org, person7@example.org\r\n"},
        {"empty list", "", "To: \r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(AddressHeader("To: ", TextOf(c.list))), c.line) << c.name;
}

}  // namespace
}  // namespace kri

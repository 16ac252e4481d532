/*
 * Runs both reply readers over tables of literal replies. The first table expects a byte count,
 * where 0 means that more bytes are needed; the second expects the code together with the exact
 * text left over. Inputs are std::string, so lengths are passed on explicitly.
 */
#include "mail/reply_parsing.h"

#include <gtest/gtest.h>

#include <string>

#include "crypto/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

TEST(CompleteSmtpReplyLength, Table) {
    struct Case {
        const char* name;
        std::string received;
        std::uint32_t expected;
    };
    // The multi-line row adds up its lines with their CR LF: 11 + 12 + 10 = 33. In the row with
    // two replies the count stops at 8, where the second begins.
    const Case cases[] = {
        {"one line", "250 OK\r\n", 8},
        {"not ended yet", "250 OK", 0},
        {"continuation only", "250-first\r\n", 0},
        {"multi-line", "250-first\r\n250-second\r\n250 last\r\n", 33},
        {"multi-line, last line still arriving", "250-first\r\n250 la", 0},
        {"code alone", "250\r\n", 5},
        {"bare LF", "220 ready\n", 10},
        {"two replies: only the first", "250 OK\r\n354 go\r\n", 8},
        {"line without a code ends it", "hello\r\n", 7},
        {"short line ends it", "25\r\n", 4},
        {"empty", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompleteSmtpReplyLength(c.received.data(), std::uint32_t(c.received.size())), c.expected)
            << c.name;
}

TEST(ParseReply, Table) {
    struct Case {
        const char* name;
        std::string reply;
        std::int32_t code;
        std::string text;
    };
    // Sixteen blanks use up the whole scan, so they are removed and the "7" stays in the text,
    // unread. The fourteen nines fit in the scan: all are removed although the code stops at
    // INT32_MAX.
    const Case cases[] = {
        {"code and text", "250 OK\r\n", 250, " OK\r\n"},
        {"leading blanks", " \t550 No such user\r\n", 550, " No such user\r\n"},
        {"protocol word kept", "HTTP/1.0 200 OK\r\n", 200, "HTTP/1.0 200 OK\r\n"},
        {"HTTP/1.1 redirect", "HTTP/1.1 302 Found\r\n", 302, "HTTP/1.1 302 Found\r\n"},
        {"no digits", "hello there\r\n", 0, "hello there\r\n"},
        {"empty", "", 0, ""},
        {"digits beyond 16 bytes ignored", std::string(16, ' ') + "7", 0, "7"},
        {"huge code held", "99999999999999 x", INT32_MAX, " x"},
        {"multi-line keeps first code", "250-a\r\n251 b\r\n", 250, "-a\r\n251 b\r\n"},
    };
    for (const Case& c : cases) {
        const ParsedReply parsed = ParseReply(TextOf(c.reply));
        EXPECT_EQ(parsed.code, c.code) << c.name;
        EXPECT_EQ(StdString(parsed.text), c.text) << c.name;
    }
}

}  // namespace
}  // namespace kri

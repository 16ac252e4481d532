/*
 * Runs two readers of server replies over tables of literal input. ScanSmtpReply gets the bytes
 * received so far and is expected to give the length of the first complete reply, its code and a
 * fault. ParseReply gets one reply and is expected to split it into a code and the remaining text,
 * naming no fault even where no code is found. Each row carries a name, which is printed with a
 * failed check because the rows share one loop.
 */
#include "net/reply_parsing.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

TEST(ScanSmtpReply, Table) {
    constexpr ReplyFault kSound = ReplyFault::kNone;
    struct Case {
        const char* name;
        std::string received;
        // A sound row with length 0 means that more bytes are needed, so the length has to be read
        // together with fault.
        std::uint32_t length;  // 0: not complete (or faulty)
        std::int32_t code;  // checked for sound replies
        ReplyFault fault;
    };
    const std::string longText(kMaxReplyLineBytes - 6, 'x');  // "250 " + text + CR LF fills a line
    std::string hundredLines;
    // Counting from 1 gives kMaxReplyLines - 1 lines of 10 bytes each (3 digits, hyphen, 4
    // letters, CR LF). A row that adds "250 last" reaches the limit exactly, and one that puts
    // "250-more" before it goes one line over.
    for (std::uint32_t i = 1; i < kMaxReplyLines; ++i) hundredLines += "250-line\r\n";
    // Lengths count the line ends: the multi-line row is 11 + 12 + 10 = 33 bytes. The code is
    // expected as soon as three digits are there, so "250 OK" without its end has length 0 but
    // code 250, while "25" still has code 0. Several faults are expected before the line ends:
    // "he" can no longer become a code, and "554" after "250-ok" already differs.
    const Case cases[] = {
        {"one line", "250 OK\r\n", 8, 250, kSound},
        {"not ended yet", "250 OK", 0, 250, kSound},
        {"continuation only", "250-first\r\n", 0, 250, kSound},
        {"multi-line", "250-first\r\n250-second\r\n250 last\r\n", 33, 250, kSound},
        {"multi-line, last line still arriving", "250-first\r\n250 la", 0, 250, kSound},
        {"code alone", "250\r\n", 5, 250, kSound},
        {"hyphen alone", "250-\r\n250 x\r\n", 13, 250, kSound},
        {"bare LF", "220 ready\n", 10, 220, kSound},
        {"two replies: only the first", "250 OK\r\n354 go\r\n", 8, 250, kSound},
        {"two digits so far", "25", 0, 0, kSound},
        {"empty", "", 0, 0, kSound},
        {"line exactly at the limit", "250 " + longText + "\r\n", kMaxReplyLineBytes, 250, kSound},
        {"a hundred lines", hundredLines + "250 last\r\n", 10 * (kMaxReplyLines - 1) + 10, 250,
         kSound},
        {"line without a code", "hello\r\n", 0, 0, ReplyFault::kNoCode},
        {"codeless line seen before its end", "he", 0, 0, ReplyFault::kNoCode},
        {"codeless line in a multi-line reply", "220-hi\r\nbanner\r\n220 ok\r\n", 0, 220,
         ReplyFault::kNoCode},
        {"short line", "25\r\n", 0, 0, ReplyFault::kNoCode},
        {"four digits", "2500 x\r\n", 0, 250, ReplyFault::kNoCode},
        {"tab after the code", "250\tx\r\n", 0, 250, ReplyFault::kNoCode},
        {"CR inside the code's place", "250\rx\r\n", 0, 250, ReplyFault::kNoCode},
        {"blank before the code", " 250 x\r\n", 0, 0, ReplyFault::kNoCode},
        {"HTTP status line", "HTTP/1.0 200 OK\r\n", 0, 0, ReplyFault::kNoCode},
        {"line one byte over the limit", "250 " + longText + "x\r\n", 0, 250,
         ReplyFault::kLineTooLong},
        {"long line seen before its end", "250 " + std::string(kMaxReplyLineBytes, 'x'), 0, 250,
         ReplyFault::kLineTooLong},
        {"a hundred and one lines", hundredLines + "250-more\r\n250 last\r\n", 0, 250,
         ReplyFault::kTooManyLines},
        {"mixed codes", "250-ok\r\n554 no\r\n", 0, 250, ReplyFault::kMixedCodes},
        {"mixed codes seen before the line's end", "250-ok\r\n554", 0, 250,
         ReplyFault::kMixedCodes},
        // The code is compared first, so the fault does not change as more of the line arrives.
        {"mixed codes on a line of the wrong shape", "250-ok\r\n508\r\r\n", 0, 250,
         ReplyFault::kMixedCodes},
    };
    for (const Case& c : cases) {
        const SmtpReplyScan scan =
            ScanSmtpReply(c.received.data(), std::uint32_t(c.received.size()));
        EXPECT_EQ(scan.length, c.length) << c.name;
        EXPECT_EQ(scan.fault, c.fault) << c.name;
        // The code column of a faulty row is not compared, so the 250 listed beside "2500 x" is no
        // promise about what the scan returns there.
        if (c.fault == kSound) {
            EXPECT_EQ(scan.code, c.code) << c.name;
        }
    }
}

TEST(ParseReply, Table) {
    struct Case {
        const char* name;
        std::string reply;
        std::int32_t code;
        std::string text;
    };
    // The code is looked for in the first 16 bytes only: after 16 blanks the "7" stays in the text
    // and the code is 0. A number too large for the code is held at INT32_MAX, with all its digits
    // taken out of the text. After a protocol word the code is found but the text stays whole, and
    // a second line with another code (250, then 251) is no fault here.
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

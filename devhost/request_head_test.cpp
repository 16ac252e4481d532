/*
 * Checks the search for the end of a request head and the decision on how much body to collect.
 * The search is tried on whole buffers and again on one that grows byte by byte, where its
 * searched value must carry over. The body cases run at a limit of 100 and tell a body of 0 bytes
 * from no answer at all.
 */
#include "request_head.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace devhost {
namespace {

TEST(RequestHead, FindsTheEmptyLine) {
    // The end counts the empty line but not the body: 17 bytes of "POST / HTTP/1.1\r\n" and 2 more
    // give 19, with "x=1" left over.
    struct Case {
        const char* name;
        const char* bytes;
        std::size_t end;
    } cases[] = {
        {"nothing yet", "", kHeadNotEnded},
        {"request line only", "GET / HTTP/1.1\r\n", kHeadNotEnded},
        {"ended", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", 27},
        {"body follows", "POST / HTTP/1.1\r\n\r\nx=1", 19},
        {"bare line feeds do not end it", "GET / HTTP/1.1\n\n", kHeadNotEnded},
        {"a blank line of one carriage return", "GET / HTTP/1.1\r\n\r\r\n", kHeadNotEnded},
    };
    for (const Case& c : cases) {
        // Starts at 0 for each case, because the value belongs to one buffer and would skip bytes
        // of another.
        std::size_t searched = 0;
        EXPECT_EQ(FindHeadEnd(c.bytes, searched), c.end) << c.name;
    }
}

TEST(RequestHead, BytesArrivingOneAtATime) {
    const std::string head = "GET / HTTP/1.1\r\nHost: a\r\n\r\nnext";
    std::size_t searched = 0;
    // The empty line starts at offset 23, so sizes 24 to 26 hold only part of it and must not
    // count as ended.
    for (std::size_t size = 0; size < 27; ++size) {
        ASSERT_EQ(FindHeadEnd(std::string_view(head).substr(0, size), searched), kHeadNotEnded)
            << size;
        EXPECT_EQ(searched, size);
    }
    // The last call begins looking at 26 - 3 = 23, exactly where "\r\n\r\n" starts; a smaller step
    // back would miss it.
    EXPECT_EQ(FindHeadEnd(std::string_view(head).substr(0, 27), searched), 27u);
}

TEST(RequestHead, BodyCollectedWithTheHead) {
    // The refusals have different grounds: "5x" parses only in part, "-5" not at all, and the long
    // row of nines overflows. Two equal lengths are refused for their count. The final case has
    // its "Content-Length:5" in the request line, which is not searched.
    struct Case {
        const char* name;
        const char* head;
        std::optional<std::size_t> collected;  // nothing: the request thread reads the body
    } cases[] = {
        {"no body", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", 0},
        {"a small form", "POST / HTTP/1.1\r\nContent-Length: 12\r\n\r\n", 12},
        {"name in any case, blanks around", "POST / HTTP/1.1\r\ncontent-LENGTH:   7 \r\n\r\n", 7},
        {"blanks before the colon", "POST / HTTP/1.1\r\nContent-Length \t: 7\r\n\r\n", 7},
        {"at the limit", "POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\n", 100},
        {"above the limit", "POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", std::nullopt},
        {"chunked", "POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
         std::nullopt},
        {"chunked, a blank before the colon",
         "POST / HTTP/1.1\r\nTransfer-Encoding : chunked\r\n\r\n", std::nullopt},
        {"waits for 100 Continue",
         "POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n", std::nullopt},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n",
         std::nullopt},
        {"not a number", "POST / HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", std::nullopt},
        {"negative", "POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n", std::nullopt},
        {"too large for a number",
         "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", std::nullopt},
        {"in the request line only", "POST /Content-Length:5 HTTP/1.1\r\n\r\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BodyToCollect(c.head, 100), c.collected) << c.name;
}

}  // namespace
}  // namespace devhost

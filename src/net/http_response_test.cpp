/*
 * Checks the response readings with tables of literal texts, no connection needed. Many rows lie
 * just beyond a limit the code keeps: a code one step outside 100..599, a status line one
 * character short, a redirect that differs from its host only by the port. The redirect table
 * matters most, since those rows decide where a client may be sent.
 */
#include "net/http_response.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

TEST(HttpStatusCode, Table) {
    struct Case {
        const char* name;
        std::string response;
        std::int32_t status;
    };
    // "HTTP/1.0 404 " and "HTTP/1.0 200" differ by the one character after the code: the first has
    // it and reads as 404, the second lacks it and gives 0. In "20 OK" a blank stands where the
    // third digit belongs. The SMTP reply has a sound code but no "HTTP/" before it.
    const Case cases[] = {
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\n\r\n", 200},
        {"HTTP/1.1 redirect", "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", 302},
        {"no reason phrase", "HTTP/1.1 204\r\n\r\n", 204},
        {"bare LF", "HTTP/1.0 500\n", 500},
        {"status line alone", "HTTP/1.0 404 ", 404},
        {"cut after the code", "HTTP/1.0 200", 0},
        {"lower-case protocol", "http/1.0 200 OK\r\n", 0},
        {"two-digit code", "HTTP/1.0 20 OK\r\n", 0},
        {"code below 100", "HTTP/1.0 099 OK\r\n", 0},
        {"code above 599", "HTTP/1.0 600 OK\r\n", 0},
        {"four-digit code", "HTTP/1.0 2000 OK\r\n", 0},
        {"no version", "HTTP/ 200 OK\r\n", 0},
        {"leading blank", " HTTP/1.0 200 OK\r\n", 0},
        {"SMTP reply", "250 OK\r\n", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpStatusCode(TextOf(c.response)), c.status) << c.name;
}

TEST(HttpResponseHeaders, EndAtTheFirstEmptyLine) {
    // The body holds an empty line of its own, so a search for the last one instead of the first
    // would return part of the body as headers.
    EXPECT_EQ(StdString(HttpResponseHeaders("HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody\r\n\r\nmore")),
              "HTTP/1.0 200 OK\r\nA: b");
    EXPECT_EQ(StdString(HttpResponseHeaders("HTTP/1.0 200 OK\r\nA: b")), "HTTP/1.0 200 OK\r\nA: b");
}

TEST(HttpHeaderValue, Table) {
    // One text for several rules: "X-Location" must not match by its ending, the lower-case name
    // must match, the first of two equal headers wins, and the tab and blanks around "/first" are
    // dropped.
    const KRIString headers =
        "HTTP/1.0 302 Found\r\nX-Location: /wrong\r\nlocation: \t/first \r\nLocation: /second";
    EXPECT_EQ(StdString(HttpHeaderValue(headers, "Location")), "/first");
    EXPECT_EQ(StdString(HttpHeaderValue(headers, "Server")), "");
    // The first line is skipped whatever it holds, even when it looks like the wanted header.
    EXPECT_EQ(StdString(HttpHeaderValue("Location: /status-line", "Location")), "")
        << "the status line is no header";
}

TEST(SameServerRedirect, Table) {
    struct Case {
        const char* name;
        const char* location;
        const char* host;
        const char* target;  // empty: not followed
    };
    // An accepted full address comes back exactly as written, capitals included, while a bare path
    // is completed with the present host and its port. A missing port means 80 on either side, so
    // it matches "h.test:80" but not "h.test:8080". In the user part row the real host follows the
    // "@", so the familiar name before it must not count. The LF row would otherwise add a header
    // line to the next request.
    const Case cases[] = {
        {"path", "/other", "h.test:8080", "http://h.test:8080/other"},
        {"same host and port", "http://h.test:8080/moved", "h.test:8080",
         "http://h.test:8080/moved"},
        {"same host in other case", "HTTP://H.Test/x", "h.test", "HTTP://H.Test/x"},
        {"port 80 written out", "http://h.test:80/x", "h.test", "http://h.test:80/x"},
        {"no path", "http://h.test:8080", "h.test:8080", "http://h.test:8080"},
        {"other port", "http://h.test:8081/x", "h.test:8080", ""},
        {"port 80 against another", "http://h.test/x", "h.test:8080", ""},
        {"other host", "http://evil.test/x", "h.test", ""},
        {"user part", "http://h.test@evil.test/x", "h.test", ""},
        {"scheme-relative", "//evil.test/x", "h.test", ""},
        {"other scheme", "https://h.test/x", "h.test", ""},
        {"relative without a slash", "other", "h.test", ""},
        {"blank in the path", "/a b", "h.test", ""},
        {"tab in the path", "/a\tb", "h.test", ""},
        {"LF in the path", "/a\nHost: evil", "h.test", ""},
        {"empty", "", "h.test", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(SameServerRedirect(c.location, c.host)), c.target) << c.name;
}

}  // namespace
}  // namespace kri

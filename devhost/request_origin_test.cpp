#include "request_origin.h"

#include <gtest/gtest.h>

namespace devhost {
namespace {

TEST(RequestOrigin, SafeMethods) {
    for (const char* method : {"GET", "HEAD", "OPTIONS", "TRACE"})
        EXPECT_TRUE(IsSafeMethod(method)) << method;
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "get", ""}) {
        EXPECT_FALSE(IsSafeMethod(method)) << method;
    }
}

TEST(RequestOrigin, OwnNamesFollowTheBindAddress) {
    struct Case {
        const char* name;
        const char* bind;
        const char* host;
        std::vector<std::string> names;
    } cases[] = {
        {"loopback", "127.0.0.1", "evil.example", {"127.0.0.1", "localhost"}},
        {"another loopback address", "127.0.0.2", "", {"127.0.0.2", "localhost"}},
        {"a named address", "Dev.Example", "evil.example", {"dev.example"}},
        {"the loopback name", "LocalHost", "", {"localhost", "127.0.0.1", "[::1]"}},
        {"IPv6 loopback", "::1", "", {"[::1]", "localhost"}},
        {"every address: the name asked for", "0.0.0.0", "Box.Lan:8080", {"box.lan"}},
        {"every IPv6 address", "::", "[fe80::1]:8080", {"[fe80::1]"}},
        {"every address, no Host", "0.0.0.0", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(OwnHostNames(c.bind, c.host), c.names) << c.name;
}

TEST(RequestOrigin, OriginThenRefererDecide) {
    const std::vector<std::string> own = {"127.0.0.1", "localhost"};
    struct Case {
        const char* name;
        const char* origin;
        const char* referer;
        bool allowed;
    } cases[] = {
        {"neither header", "", "", true},
        {"own origin", "http://127.0.0.1:8080", "", true},
        {"own origin in capitals", "HTTP://LOCALHOST:8080", "", true},
        {"own referer", "", "http://localhost:8080/_admin/prefs?a=1", true},
        {"own referer, query at once", "", "http://127.0.0.1:8080?a=1", true},
        {"foreign origin", "http://evil.example", "", false},
        {"foreign origin wins over own referer", "http://evil.example", "http://127.0.0.1:8080/",
         false},
        {"own origin wins over foreign referer", "http://127.0.0.1:8080", "http://evil.example/",
         true},
        {"opaque origin", "null", "", false},
        {"other port", "http://127.0.0.1:8081", "", false},
        {"default port is 80", "http://127.0.0.1", "", false},
        {"https", "https://127.0.0.1:8080", "", false},
        {"own name as a prefix", "http://127.0.0.1.evil.example:8080", "", false},
        {"own name and port as a prefix", "http://127.0.0.1:8080.evil.example", "", false},
        {"credentials in a referer", "", "http://127.0.0.1:8080@evil.example/", false},
        {"foreign referer", "", "http://evil.example/form.html", false},
        {"no scheme", "127.0.0.1:8080", "", false},
        {"empty port", "http://127.0.0.1:", "", false},
        {"port out of range", "http://127.0.0.1:65616", "", false},
        {"a list of origins", "http://127.0.0.1:8080 http://evil.example", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComesFromOwnPages(c.origin, c.referer, own, 8080), c.allowed) << c.name;
    EXPECT_TRUE(ComesFromOwnPages("http://127.0.0.1", "", own, 80));
    EXPECT_TRUE(ComesFromOwnPages("http://[::1]:8080", "", {"[::1]"}, 8080));
    EXPECT_FALSE(ComesFromOwnPages("http://[::1]:8080", "", {}, 8080)) << "no names, nothing own";
}

}  // namespace
}  // namespace devhost

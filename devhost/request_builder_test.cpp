/*
 * Checks how the host's own name is formed and that a client's Host header doesn't replace it. The
 * first test runs ServerNameFor over a table of settings; the second builds a whole RequestData
 * and looks at the three places where a host name appears.
 */
#include "request_builder.h"

#include <gtest/gtest.h>

namespace devhost {
namespace {

TEST(RequestBuilder, TheServerNameIsConfiguredOrTheListeningAddress) {
    struct Case {
        const char* name;
        const char* configured;
        const char* bind;
        int port;
        const char* expected;
    };
    // In the first two cases the listening port 8080 must leave no trace, since a configured name
    // wins outright.
    const Case cases[] = {
        {"configured", "shop.example:8081", "127.0.0.1", 8080, "shop.example:8081"},
        {"configured on port 80", "shop.example:80", "127.0.0.1", 8080, "shop.example"},
        {"the listening address", "", "127.0.0.1", 8080, "127.0.0.1:8080"},
        {"port 80 is left out", "", "192.0.2.7", 80, "192.0.2.7"},
        {"every interface is reached at the loopback", "", "0.0.0.0", 8080, "127.0.0.1:8080"},
        {"an IPv6 address is bracketed", "", "::1", 8080, "[::1]:8080"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerNameFor(c.configured, c.bind, c.port), c.expected) << c.name;
}

TEST(RequestBuilder, TheVirtualHostIsNeverTheClientsHostHeader) {
    httplib::Request request;
    request.path = "/shop/order.html";
    request.target = "/shop/order.html";
    request.headers.emplace("Host", "attacker.example:9999");
    // The name differs from both the bind address and the Host header, so a mix-up of the three
    // would show.
    const ServerAddress address{"127.0.0.1", 8080, "shop.example"};
    const RequestData data = BuildRequestData(request, {}, address, "/site/shop");
    EXPECT_EQ(data.virtualHost, "shop.example");
    // Without this flag the loop would also pass if HTTP_HOST were absent from the list.
    bool sawHttpHost = false;
    for (const auto& [name, value] : data.cgiVariables) {
        if (name == "SERVER_NAME") {
            EXPECT_EQ(value, "shop.example");
        } else if (name == "HTTP_HOST") {
            EXPECT_EQ(value, "attacker.example:9999") << "HTTP_HOST is what the client sent";
            sawHttpHost = true;
        }
    }
    EXPECT_TRUE(sawHttpHost);
}

}  // namespace
}  // namespace devhost

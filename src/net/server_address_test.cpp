/*
 * Checks ParseServerAddress over a table of accepted and refused texts, and ServerAddress::Text on
 * a parsed result. Refused rows must leave the caller's address as it was.
 */
#include "net/server_address.h"

#include <gtest/gtest.h>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;

TEST(ParseServerAddress, Table) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    };
    // 65535 and 65536 stand on either side of the upper limit. "h:0000025" has the value 25 but is
    // refused for its seven digits. In refused rows the host and port columns are not compared.
    const Case cases[] = {
        {"host alone takes the default", "mail.example.com", true, "mail.example.com", 25},
        {"dotted with port", "127.0.0.1:2525", true, "127.0.0.1", 2525},
        {"highest port", "h:65535", true, "h", 65535},
        {"port 0", "h:0", false, "", 0},
        {"port too large", "h:65536", false, "", 0},
        {"port with letters", "h:25a", false, "", 0},
        {"empty port", "h:", false, "", 0},
        {"empty host", ":25", false, "", 0},
        {"empty text", "", false, "", 0},
        {"long digit run", "h:0000025", false, "", 0},
    };
    for (const Case& c : cases) {
        ServerAddress out;
        // A marker that no row contains, so that any write to the host by a refused call shows.
        out.host = "unchanged";
        ASSERT_EQ(ParseServerAddress(c.text, 25, out), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(StdString(out.host), "unchanged") << c.name;
            continue;
        }
        EXPECT_EQ(StdString(out.host), c.host) << c.name;
        EXPECT_EQ(out.port, c.port) << c.name;
    }
}

// The text names the port even when it came from the default and was not written in the input.
TEST(ServerAddress, TextJoinsHostAndPort) {
    ServerAddress server;
    ASSERT_TRUE(ParseServerAddress("10.0.0.5", 25, server));
    EXPECT_EQ(StdString(server.Text()), "10.0.0.5:25");
}

}  // namespace
}  // namespace kri

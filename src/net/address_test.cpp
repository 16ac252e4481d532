/*
 * Checks the number-to-text form of addresses, then a lookup of dotted text through KRIConnection.
 */
#include "net/address.h"

#include <gtest/gtest.h>

#include "foundation/test_bytes.h"
#include "net/connection.h"

namespace {

using kri::testing::StdString;

TEST(KRIAddress, DottedTextTable) {
    struct Case {
        const char* name;
        std::uint32_t address;
        const char* text;
    };
    const Case cases[] = {
        {"private network", 0xC0A80001, "192.168.0.1"},
        {"zero", 0, "0.0.0.0"},
        {"broadcast", 0xFFFFFFFF, "255.255.255.255"},
        {"first byte most significant", 0x0A010203, "10.1.2.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(KRIAddress(c.address).Text()), c.text) << c.name;
    EXPECT_EQ(StdString(KRIAddress().Text()), "127.0.0.1");
}

// Dotted texts resolve to themselves without asking a name server.
TEST(KRIConnection, LookupHostOfADottedAddress) {
    KRIAddress address;
    ASSERT_TRUE(KRIConnection::LookupHost("10.1.2.3", address));
    EXPECT_EQ(address.Value(), 0x0A010203u);
    EXPECT_EQ(StdString(address.Text()), "10.1.2.3");
    // A failed lookup must leave its output alone: the text is still the one from the lookup
    // before.
    EXPECT_FALSE(KRIConnection::LookupHost("", address));
    EXPECT_EQ(StdString(address.Text()), "10.1.2.3");
}

}  // namespace

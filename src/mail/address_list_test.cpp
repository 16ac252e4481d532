#include "mail/address_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;

TEST(SplitAddressList, Table) {
    struct Case {
        const char* name;
        const char* list;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one", "ada@example.org", {"ada@example.org"}},
        {"commas and blanks kept", "a@x, b@y,,c@z ", {"a@x", " b@y", "", "c@z "}},
        {"comma in a quoted name",
         "\"Lovelace, Ada\" <ada@x>, b@y",
         {"\"Lovelace, Ada\" <ada@x>", " b@y"}},
        {"escaped quote in a name", "\"a \\\", b\" <a@x>,c@y", {"\"a \\\", b\" <a@x>", "c@y"}},
        {"comma in a comment", "a@x (Ada, Countess),b@y", {"a@x (Ada, Countess)", "b@y"}},
        {"nested comment", "a@x (1 (2, 3) 4,5),b@y", {"a@x (1 (2, 3) 4,5)", "b@y"}},
        {"comma inside angle brackets", "Ada <a,b@x>,c@y", {"Ada <a,b@x>", "c@y"}},
        {"unclosed quote holds the rest", "a@x,\"b,c@y", {"a@x", "\"b,c@y"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const KRIString& item : SplitAddressList(c.list)) got.push_back(StdString(item));
        EXPECT_EQ(got, c.items) << c.name;
    }
}

TEST(EnvelopeAddress, Table) {
    struct Case {
        const char* item;
        const char* address;
    };
    const Case cases[] = {
        {"ada@example.org", "ada@example.org"},
        {" \tada@example.org\r\n", "ada@example.org"},
        {"Ada Lovelace <ada@example.org>", "ada@example.org"},
        {"\"Ada <not this>\" <ada@x>", "ada@x"},
        {"(comment <no>) <ada@x>", "ada@x"},
        {"<ada@x>", "ada@x"},
        {"Jürgen <jürgen@bücher.de>", "jürgen@bücher.de"},
        {"Ada <ada@x", "Ada <ada@x"},  // unclosed: the item as it stands
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StdString(EnvelopeAddress(c.item)), c.address) << c.item;
}

TEST(IsAscii, HighBytes) {
    EXPECT_TRUE(IsAscii(""));
    EXPECT_TRUE(IsAscii(KRIString("a\0\x7f", 3)));
    EXPECT_FALSE(IsAscii("Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_FALSE(IsAscii("\x80"));
}

}  // namespace
}  // namespace kri

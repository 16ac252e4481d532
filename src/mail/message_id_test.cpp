/*
 * Checks the domain choice by a table and whole ids by their form and by comparing them with one
 * another. The ids compared share one sender, so they can differ only in their 32 digits. One test
 * swaps the process's random source for a failing one to reach the fallback.
 */
#include "mail/message_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/test_bytes.h"
#include "platform/system_random.h"

namespace kri {
namespace {

using testing::StdString;

// Whether id is "<", 32 upper-case hexadecimal digits, "@", domain and ">".
bool HasTheForm(const std::string& id, const std::string& domain) {
    const std::size_t digits = 32;
    // The length is checked first, so front, back and the indexing below stay within the text: for
    // example.org it is 46.
    if (id.size() != 1 + digits + 1 + domain.size() + 1 || id.front() != '<' || id.back() != '>')
        return false;
    for (std::size_t i = 1; i <= digits; ++i) {
        const char c = id[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return id.compare(1 + digits, 1 + domain.size(), "@" + domain) == 0;
}

TEST(MessageIdDomain, Table) {
    struct Case {
        const char* sender;
        const char* domain;
    };
    // The quoted "a@b" shows that an @ in a display name does not count. The literal with the two
    // UTF-8 bytes is split because the c after \xBC would be read as one more hexadecimal digit.
    const Case cases[] = {
        {"site@example.org", "example.org"},
        {"Ada <ada@Mail.Example.org>", "Mail.Example.org"},
        {"\"a@b\" <c@d.example>", "d.example"},
        {"no-domain", "localhost"},
        {"x@", "localhost"},
        {"x@b\xC3\xBC" "cher.de", "localhost"},
        {"x@[192.0.2.1]", "localhost"},
        {"x@.example", "localhost"},
        {"", "localhost"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(MessageIdDomain(c.sender)), c.domain) << c.sender;
}

TEST(NewMessageId, FormAndUniqueness) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = StdString(NewMessageId("site@example.org"));
        EXPECT_TRUE(HasTheForm(id, "example.org")) << id;
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

class FailingSource : public platform::RandomSource {
 public:
    bool Fill(void*, std::size_t) const override { return false; }
};

TEST(NewMessageId, StillUniqueWhenTheRandomSourceFails) {
    const FailingSource failing;
    platform::InstallRandomSource(&failing);
    const std::string first = StdString(NewMessageId("a@example.org"));
    // Both calls may read the same clock value; the count in the first word still makes the ids
    // differ.
    const std::string second = StdString(NewMessageId("a@example.org"));
    // Taken out before the local object ends, so that no later id is drawn through a dead pointer.
    platform::InstallRandomSource(nullptr);
    EXPECT_TRUE(HasTheForm(first, "example.org")) << first;
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace kri

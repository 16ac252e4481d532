/*
 * Runs tables of fixed day numbers through the naming functions, so no result depends on the
 * clock. Each row is compared with a whole expected name, which pins the digits, the padding and
 * the cuts together.
 */
#include "mail/message_file_name.h"

#include <gtest/gtest.h>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;

// A step adds 70 in the eighth decimal place: 58541667 becomes 58541737 after one and 58541877
// after three. The last row has 15 digits before the point and 10 after it; 22 of these 25 fit
// behind the prefix.
TEST(MessageFileName, Table) {
    struct Case {
        const char* name;
        const char* dayAndFraction;
        int steps;
        const char* expected;
    };
    const Case cases[] = {
        {"the point is dropped", "2451731.58541667", 0, "msg245173158541667"},
        {"a whole day has no point", "2451544", 0, "msg2451544"},
        {"one step later", "2451731.58541667", 1, "msg245173158541737"},
        {"three steps later", "2451731.58541667", 3, "msg245173158541877"},
        {"cut to 25 characters", "123456789012345.1234567891", 0, "msg1234567890123451234567"},
    };
    for (const Case& c : cases) {
        MessageFileName name(KRIDecimal(25, 10, c.dayAndFraction));
        for (int i = 0; i < c.steps; ++i) name.Next();
        EXPECT_EQ(StdString(name.Text()), c.expected) << c.name;
    }
}

// The rows stand on both sides of each limit: 1 and 25 digits pass, none and 26 fail. The prefix
// must match in case, and a digit at the start does not excuse a path after it.
TEST(MessageFileName, StoredNamesAreTheLogFoldersOwn) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"msg245173158541667", true},       {"msg1", true},
        {"msg1234567890123456789012345", true}, {"msg12345678901234567890123456", false},
        {"msg", false},                     {"MSG1", false},
        {"msg1.out", false},                {"msg../x", false},
        {"msg1/../../x", false},            {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsStoredMessageName(c.name), c.valid) << c.name;
}

// The failed-mail log keeps the digits alone; the file is named by the prefix and them.
TEST(MessageFileName, StoredNameOfALoggedId) {
    EXPECT_EQ(StdString(StoredMessageName("245173158541667")), "msg245173158541667");
    EXPECT_TRUE(IsStoredMessageName(StoredMessageName("1")));
}

// The first row has 15 digits, so two zeros fill it to 17 before 00042. The last has exactly 17
// and needs none; its random 123456 leaves 23456, the remainder by 100000.
TEST(MessageFileName, UnstoredNamesNeverHaveAStoredNamesDigits) {
    struct Case {
        const char* name;
        const char* dayAndFraction;
        std::uint32_t random;
        const char* expected;
    };
    const Case cases[] = {
        {"a fraction of eight digits", "2451731.58541667", 42, "msg2451731585416670000042"},
        {"a whole day", "2451544", 99999, "msg2451544000000000099999"},
        {"the random part is cut to five digits", "2451731.5854166712", 123456,
         "msg2451731585416671223456"},
    };
    for (const Case& c : cases) {
        const MessageFileName moment(KRIDecimal(25, 10, c.dayAndFraction));
        EXPECT_EQ(StdString(UnstoredMessageName(moment, c.random)), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kri

/*
 * Runs tables of good and bad texts through the id checks, and compares the converted number of
 * each accepted one.
 */
#include "tags/posted_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace kri {
namespace {

TEST(PostedIds, MessageIds) {
    struct Case {
        const char* text;
        bool valid;
        const char* number;  // when valid
    } cases[] = {
        {"245173158541667", true, "245173158541667"},
        {"0042", true, "42"},
        {"0", true, "0"},
        {"1234567890123456789012345", true, "1234567890123456789012345"},
        {"12345678901234567890123456", false, ""},
        {"", false, ""},
        {"12a", false, ""},
        {"-1", false, ""},
        {"1 ", false, ""},
        {"../x", false, ""},
        {"1' OR '1", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMessageId(c.text), c.valid) << c.text;
        // MessageIdNumber requires a valid id, so refused texts skip it. Leading zeros do not
        // survive the conversion: "0042" comes back as "42".
        if (c.valid) {
            EXPECT_EQ(std::string(MessageIdNumber(c.text).ToText().CStr()), c.number) << c.text;
        }
    }
}

TEST(PostedIds, RecordNumbers) {
    struct Case {
        const char* text;
        bool valid;
        RecordNumber number;
    } cases[] = {
        {"1", true, 1},         {"0", true, 0},           {"4294967295", true, 4294967295u},
        {"4294967296", false, 0}, {"99999999999999999999", false, 0}, {"", false, 0},
        {"+1", false, 0},       {"1,024", false, 0},      {"7x", false, 0},
    };
    for (const Case& c : cases) {
        // A start value that is no case's number shows that a refused text leaves the output
        // alone; "0" must overwrite it, while "4294967296" must not.
        RecordNumber number = 12345;
        EXPECT_EQ(ParseRecordNumber(c.text, number), c.valid) << c.text;
        EXPECT_EQ(number, c.valid ? c.number : 12345u) << c.text;
    }
}

}  // namespace
}  // namespace kri

#include "mail/base64_line.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;

// RFC 4648 section 10, and AUTH PLAIN's example of RFC 4954 section 4.
TEST(Base64Line, KnownAnswers) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0tim\0tanstaaftanstaaf", 21), "AHRpbQB0YW5zdGFhZnRhbnN0YWFm"},
        // Past the 57 bytes after which the broken layout starts a new line.
        {std::string(60, 'a'),
         "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(Base64Line(c.bytes.data(), std::uint32_t(c.bytes.size()))), c.text)
            << c.text;
}

}  // namespace
}  // namespace kri

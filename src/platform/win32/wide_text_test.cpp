#include "platform/win32/wide_text.h"

#include <string>

#include <gtest/gtest.h>

namespace kri::platform {
namespace {

TEST(WideTextTest, ToWideTakesValidUtf8Only) {
    struct Row {
        const char* name;
        const char* utf8;
        bool converts;
        std::wstring wide;
    };
    const Row rows[] = {
        {"ASCII path", "C:\\data\\file.txt", true, L"C:\\data\\file.txt"},
        {"two-byte letter", "caf\xC3\xA9", true, L"caf\u00E9"},
        {"three-byte letter", "\xE2\x82\xAC", true, L"\u20AC"},
        {"four bytes: a surrogate pair", "\xF0\x9F\x93\x81", true, L"\U0001F4C1"},
        {"broken sequence", "caf\xC3(", false, L""},
        {"lone continuation byte", "\x80", false, L""},
        {"overlong slash", "\xC0\xAF", false, L""},
        {"empty", "", false, L""},
        {"null", nullptr, false, L""},
    };
    for (const Row& row : rows) {
        std::wstring wide = L"stale";
        EXPECT_EQ(ToWide(row.utf8, wide), row.converts) << row.name;
        EXPECT_EQ(wide, row.wide) << row.name;
    }
}

TEST(WideTextTest, ToUtf8WritesOnlyWhatFits) {
    char out[8];
    ASSERT_TRUE(ToUtf8(L"caf\u00E9", out, sizeof out));
    EXPECT_STREQ(out, "caf\xC3\xA9");
    EXPECT_TRUE(ToUtf8(L"caf\u00E9", out, 6)) << "five bytes and the NUL";
    EXPECT_FALSE(ToUtf8(L"caf\u00E9", out, 5));
    EXPECT_TRUE(ToUtf8(L"", out, 1));
    EXPECT_STREQ(out, "");
    const wchar_t unpaired[] = {L'a', static_cast<wchar_t>(0xD800), L'\0'};
    EXPECT_FALSE(ToUtf8(unpaired, out, sizeof out));
    EXPECT_FALSE(ToUtf8(nullptr, out, sizeof out));
    EXPECT_FALSE(ToUtf8(L"a", out, 0));
}

}  // namespace
}  // namespace kri::platform

/*
 * Runs ToWide over a table of valid and damaged UTF-8, and ToUtf8 over buffers at and just below
 * the size needed, checking both the answer and the text left behind.
 */
#include "platform/win32/wide_text.h"

#include <string>

#include <gtest/gtest.h>

namespace kri::platform {
namespace {

TEST(WideTextTest, ToWideTakesValidUtf8Only) {
    struct Row {
        const char* name;
        PathView utf8;
        bool converts;
        std::wstring wide;
    };
    const Row rows[] = {
        {"ASCII path", PathView("C:\\data\\file.txt"), true, L"C:\\data\\file.txt"},
        {"two-byte letter", PathView("caf\xC3\xA9"), true, L"caf\u00E9"},
        {"three-byte letter", PathView("\xE2\x82\xAC"), true, L"\u20AC"},
        {"four bytes: a surrogate pair", PathView("\xF0\x9F\x93\x81"), true, L"\U0001F4C1"},
        {"broken sequence", PathView("caf\xC3("), false, L""},
        {"lone continuation byte", PathView("\x80"), false, L""},
        {"overlong slash", PathView("\xC0\xAF"), false, L""},
        {"empty", PathView(""), false, L""},
        {"null", PathView(nullptr, 4), false, L""},
        {"a NUL inside", PathView("C:\\a\0b", 6), false, L""},
        {"the bytes given, not up to a NUL", PathView("C:\\ab", 4), true, L"C:\\a"},
    };
    for (const Row& row : rows) {
        // Starts non-empty, so a failing row passes only if ToWide clears the old text.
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
    // Even an empty text needs one byte: the NUL is converted too, so the count is 1 and not 0,
    // which would read as failure.
    EXPECT_TRUE(ToUtf8(L"", out, 1));
    EXPECT_STREQ(out, "");
    // A high surrogate followed by the NUL instead of a low one has no UTF-8 form, and
    // WC_ERR_INVALID_CHARS makes that an error, not a replacement character.
    const wchar_t unpaired[] = {L'a', static_cast<wchar_t>(0xD800), L'\0'};
    EXPECT_FALSE(ToUtf8(unpaired, out, sizeof out));
    EXPECT_FALSE(ToUtf8(nullptr, out, sizeof out));
    EXPECT_FALSE(ToUtf8(L"a", out, 0));
}

}  // namespace
}  // namespace kri::platform

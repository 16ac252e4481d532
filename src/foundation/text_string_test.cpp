#include "foundation/text_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/name_key.h"

namespace {

std::string Str(const KRIString& s) { return std::string(s.CStr(), s.Length()); }

TEST(TextString, HoldsNulBytesAndStaysTerminated) {
    const KRIString s("a\0b", 3);
    EXPECT_EQ(s.Length(), 3u);
    EXPECT_STREQ(s.CStr(), "a");
    EXPECT_EQ(s.CharAt(2), 'b');
    EXPECT_EQ(s.CStr()[3], '\0');
}

TEST(TextString, CopiesShareUntilOneChanges) {
    KRIString original("shared");
    KRIString copy(original);
    EXPECT_EQ(copy.CStr(), original.CStr()) << "a copy shares the bytes";
    copy.Append("!");
    EXPECT_EQ(Str(original), "shared");
    EXPECT_EQ(Str(copy), "shared!");
    KRIString other = original;
    other.SetCharAt(0, 'S');
    EXPECT_EQ(Str(original), "shared");
    EXPECT_EQ(Str(other), "Shared");
}

TEST(TextString, SelfReferencingChangesAreSafe) {
    KRIString s("abc");
    s.Append(s);
    EXPECT_EQ(Str(s), "abcabc");
    s.Insert(1, s.CStr() + 3, 3);
    EXPECT_EQ(Str(s), "aabcbcabc");
    s.Assign(s.CStr() + 2, 3);
    EXPECT_EQ(Str(s), "bcb");
    s.Replace(0, 1, s);
    EXPECT_EQ(Str(s), "bcbcb");
}

TEST(TextString, GrowsAcrossManyAppends) {
    KRIString s;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        s.Append(char('a' + i % 26));
        expected += char('a' + i % 26);
    }
    EXPECT_EQ(Str(s), expected);
}

struct EditCase {
    const char* name;
    const char* text;
    void (*edit)(KRIString&);
    const char* expected;
};

TEST(TextString, Edits) {
    const EditCase cases[] = {
        {"insert middle", "abef", [](KRIString& s) { s.Insert(2, "cd"); }, "abcdef"},
        {"insert beyond end", "ab", [](KRIString& s) { s.Insert(99, 'c'); }, "abc"},
        {"erase clipped", "abcdef", [](KRIString& s) { s.Erase(4, 100); }, "abcd"},
        {"erase past end", "abc", [](KRIString& s) { s.Erase(3, 1); }, "abc"},
        {"replace grow", "abc", [](KRIString& s) { s.Replace(1, 1, "XYZ"); }, "aXYZc"},
        {"replace shrink", "abcdef", [](KRIString& s) { s.Replace(1, 4, "-"); }, "a-f"},
        {"replace past end", "abc", [](KRIString& s) { s.Replace(5, 1, "X"); }, "abc"},
        {"trim leading", " \tab ", [](KRIString& s) { s.TrimLeadingSet(" \t"); }, "ab "},
        {"trim all blank", "   ", [](KRIString& s) { s.TrimTrailingSet(" "); }, ""},
        {"trim trailing byte limit", "a...", [](KRIString& s) { s.TrimTrailingByte('.', 2); },
         "a."},
        {"remove first", "abc", [](KRIString& s) { s.RemoveFirst(10); }, ""},
        {"remove last", "abc", [](KRIString& s) { s.RemoveLast(1); }, "ab"},
        {"to upper range", "abcd", [](KRIString& s) { s.ToUpper(1, 2); }, "aBCd"},
        {"to upper high bytes", "\xE9z", [](KRIString& s) { s.ToUpper(); }, "\xE9Z"},
        {"to lower clipped", "ABC", [](KRIString& s) { s.ToLower(1, 99); }, "Abc"},
        {"reverse", "abc", [](KRIString& s) { s.Reverse(); }, "cba"},
        {"clear", "abc", [](KRIString& s) { s.Clear(); }, ""},
    };
    for (const auto& c : cases) {
        KRIString s(c.text);
        c.edit(s);
        EXPECT_EQ(Str(s), c.expected) << c.name;
        EXPECT_EQ(s.CStr()[s.Length()], '\0') << c.name;
    }
}

struct RemovalCase {
    const char* name;
    const char* text;
    std::uint32_t (*remove)(KRIString&);
    std::uint32_t removed;
};

// Each trim and remove operation returns the number of bytes it took off.
TEST(TextString, TrimAndRemoveReturnTheBytesRemoved) {
    const RemovalCase cases[] = {
        {"trim leading", " \tab ", [](KRIString& s) { return s.TrimLeadingSet(" \t"); }, 2},
        {"trim leading none", "ab", [](KRIString& s) { return s.TrimLeadingSet(" "); }, 0},
        {"trim leading empty set", " a", [](KRIString& s) { return s.TrimLeadingSet(""); }, 0},
        {"trim trailing all", "   ", [](KRIString& s) { return s.TrimTrailingSet(" "); }, 3},
        {"trim trailing empty text", "", [](KRIString& s) { return s.TrimTrailingSet(" "); }, 0},
        {"trim byte limited", "a...", [](KRIString& s) { return s.TrimTrailingByte('.', 2); }, 2},
        {"trim byte fewer than limit", "a.",
         [](KRIString& s) { return s.TrimTrailingByte('.', 5); }, 1},
        {"remove first clipped", "abc", [](KRIString& s) { return s.RemoveFirst(10); }, 3},
        {"remove first none", "abc", [](KRIString& s) { return s.RemoveFirst(0); }, 0},
        {"remove last", "abc", [](KRIString& s) { return s.RemoveLast(1); }, 1},
        {"remove last clipped", "ab", [](KRIString& s) { return s.RemoveLast(7); }, 2},
    };
    for (const auto& c : cases) {
        KRIString s(c.text);
        const std::uint32_t before = s.Length();
        EXPECT_EQ(c.remove(s), c.removed) << c.name;
        EXPECT_EQ(s.Length(), before - c.removed) << c.name;
    }
}

TEST(TextString, ExtractAndReplaceResults) {
    KRIString t("abcdef"), out("old");
    t.Extract(1, 2, out);
    EXPECT_EQ(Str(t), "adef");
    EXPECT_EQ(Str(out), "bc");
    t.Extract(10, 2, out);
    EXPECT_EQ(Str(out), "");
    KRIString r("abc");
    EXPECT_EQ(r.Replace(0, 1, "xyz"), 2);
    EXPECT_EQ(r.Replace(0, 3, ""), -3);
}

struct FindCase {
    const char* name;
    const char* text;
    const char* needle;
    std::uint32_t start, range, flags;
    bool found;
    std::uint32_t position;
};

TEST(TextString, Find) {
    const FindCase cases[] = {
        {"caseless", "abc", "B", 0, 100, kri::kCaseless, true, 1},
        {"case kept", "abc", "B", 0, 100, 0, false, 0},
        {"empty needle", "abc", "", 0, 100, 0, false, 0},
        {"start beyond", "abc", "c", 3, 100, 0, false, 0},
        {"from start", "abcabc", "bc", 2, 100, 0, true, 4},
        {"range too small", "abcabc", "bc", 2, 3, 0, false, 0},
        {"range exact", "abcabc", "bc", 2, 4, 0, true, 4},
        {"backward from end", "abca", "a", 100, 100, kri::kBackward, true, 3},
        {"backward before start", "abca", "a", 2, 100, kri::kBackward, true, 0},
        {"backward must end at start", "abcab", "ab", 3, 100, kri::kBackward, true, 0},
        {"backward ends at start", "abcab", "ab", 4, 100, kri::kBackward, true, 3},
        {"backward range", "abcab", "ab", 4, 1, kri::kBackward, false, 0},
        {"backward caseless", "xAbx", "aB", 99, 99, kri::kBackward | kri::kCaseless, true, 1},
        {"backward empty text", "", "a", 0, 9, kri::kBackward, false, 0},
        {"skip table repeat", "aaabaaab", "aab", 0, 100, 0, true, 1},
        {"needle longer", "ab", "abc", 0, 100, 0, false, 0},
        {"high bytes", "x\xE9y", "\xC9", 0, 9, kri::kCaseless, false, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t position = 12345;
        const bool found = KRIString(c.text).Find(c.needle, c.start, c.range, c.flags, position);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(position, c.found ? c.position : 12345u) << c.name;
    }
}

// Long enough that early searches take the skip-table path and late ones the plain scan.
TEST(TextString, FindAgreesWithPlainScanBothWays) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "abracadabra-ABRACADABRA-aaaa";
    const char* needles[] = {"a", "abra", "ABRA", "aa", "cad", "ra-", "zz", "A-aaaaab"};
    for (const char* needle : needles) {
        for (std::uint32_t flags : {0u, std::uint32_t(kri::kCaseless)}) {
            const KRIString s(text.c_str());
            std::string lowered = text, loweredNeedle = needle;
            if (flags) {
                for (auto& ch : lowered) ch = kri::ToLowerByte(ch);
                for (auto& ch : loweredNeedle) ch = kri::ToLowerByte(ch);
            }
            const std::size_t n = loweredNeedle.size();
            for (std::uint32_t from = 0; from < text.size(); ++from) {
                std::uint32_t position = 0;
                const std::size_t forward = lowered.find(loweredNeedle, from);
                ASSERT_EQ(s.Find(needle, from, UINT32_MAX, flags, position),
                          forward != std::string::npos)
                    << needle << " forward from " << from;
                if (forward != std::string::npos) {
                    ASSERT_EQ(position, forward) << needle;
                }
                const std::size_t backward =
                    from + 1 >= n ? lowered.rfind(loweredNeedle, from + 1 - n) : std::string::npos;
                ASSERT_EQ(s.Find(needle, from, UINT32_MAX, flags | kri::kBackward, position),
                          backward != std::string::npos)
                    << needle << " backward from " << from;
                if (backward != std::string::npos) {
                    ASSERT_EQ(position, backward) << needle;
                }
            }
        }
    }
}

TEST(TextString, ReplaceAll) {
    KRIString s("a-b-c");
    EXPECT_EQ(s.ReplaceAll("-", "--"), 2u);
    EXPECT_EQ(Str(s), "a--b--c");
    KRIString grow("aa");
    EXPECT_EQ(grow.ReplaceAll("a", "aa", kri::kBackward), 2u) << "backward must not loop";
    EXPECT_EQ(Str(grow), "aaaa");
    KRIString caseless("xAx");
    EXPECT_EQ(caseless.ReplaceAll("a", "b", kri::kCaseless), 1u);
    EXPECT_EQ(Str(caseless), "xbx");
    KRIString none("abc");
    EXPECT_EQ(none.ReplaceAll("", "x"), 0u);
}

struct CompareCase {
    const char* name;
    const char* left;
    const char* right;
    std::uint32_t flags;
    std::uint32_t expected;
};

TEST(TextString, Compare) {
    const CompareCase cases[] = {
        {"less", "abc", "abd", 0, kri::kLess},
        {"longer", "abc", "ab", 0, kri::kGreater},
        {"shorter", "ab", "abc", 0, kri::kLess},
        {"caseless equal", "ABC", "abc", kri::kCaseless, kri::kEqual},
        {"case kept", "ABC", "abc", 0, kri::kLess},
        {"signed bytes", "\xE9", "e", 0, kri::kLess},
        {"both empty", "", "", 0, kri::kEqual},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KRIString(c.left).Compare(c.right, c.flags), c.expected) << c.name;
    const std::uint32_t less = kri::kLess;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&less), 4), "Less");
}

TEST(TextString, StartsEndsSubstringCopyTo) {
    const KRIString s("abcdef");
    EXPECT_TRUE(s.StartsWith("ABC", kri::kCaseless));
    EXPECT_FALSE(s.StartsWith("ABC"));
    EXPECT_TRUE(s.EndsWith("def"));
    EXPECT_TRUE(s.EndsWith("abcdef")) << "the whole text";
    EXPECT_TRUE(s.EndsWith("ABCDEF", kri::kCaseless));
    EXPECT_FALSE(s.EndsWith(""));
    EXPECT_FALSE(KRIString("ab").EndsWith("xab"));
    EXPECT_EQ(Str(s.Substring(2, 100)), "cdef");
    EXPECT_EQ(Str(KRIString("abcd").Substring(10, 5)), "");
    char buffer[4];
    EXPECT_EQ(KRIString("abcd").CopyTo(buffer, 4), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(s.CopyTo(nullptr, 4), 0u);
}

TEST(TextString, ToBoolean) {
    for (const char* yes : {"Yes", "ON", "1", "true", "T", "y"})
        EXPECT_TRUE(KRIString(yes).ToBoolean()) << yes;
    for (const char* no : {"2", "", "no", "yess", "0"})
        EXPECT_FALSE(KRIString(no).ToBoolean()) << no;
}

TEST(TextString, BufferLockAndRelease) {
    KRIString s("xy");
    char* p = s.GetBuffer(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(s.GetBuffer(3), nullptr) << "a held buffer cannot be taken twice";
    p[0] = 'a';
    p[1] = 'b';
    p[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(Str(s), "ab");
    p = s.GetBuffer(4);
    std::memcpy(p, "wxyz", 4);
    s.ReleaseBuffer(3);
    EXPECT_EQ(Str(s), "wxy");
    s.ReleaseBuffer(1);
    EXPECT_EQ(Str(s), "wxy") << "release without a held buffer does nothing";
    KRIString shared("keep"), copy(shared);
    copy.GetBuffer(4)[0] = 'K';
    copy.ReleaseBuffer(4);
    EXPECT_EQ(Str(shared), "keep");
    EXPECT_EQ(Str(copy), "Keep");
}

TEST(TextString, AppendingToReservedRoomUsesIt) {
    KRIString s;
    s.Reserve(100);
    const char* room = s.CStr();
    s.Append(KRIString("abc"));
    s.Append(KRIString("def"));
    EXPECT_EQ(s.CStr(), room);
    EXPECT_EQ(Str(s), "abcdef");
}

TEST(TextString, ReserveKeepsText) {
    KRIString s("abc"), copy(s);
    s.Reserve(1000);
    EXPECT_EQ(Str(s), "abc");
    EXPECT_NE(s.CStr(), copy.CStr());
}

struct HashCase {
    const char* text;
    std::uint32_t hash;
};

TEST(TextHash, KnownValues) {
    // The standard CRC-32 run from a zero register: the values equal Python's
    // zlib.crc32(text, 0xFFFFFFFF).
    const HashCase cases[] = {
        {"", 0xFFFFFFFF},
        {"abc", 0x359A672F},
        {"a", 0xC54AAE31},
        {"123456789", 0xD202D277},
        {"The quick brown fox jumps over the lazy dog", 0x4639F7F7},
        {"kriButton", 0x5DFA77F5},
    };
    for (const auto& c : cases) EXPECT_EQ(KRIString(c.text).Hash(), c.hash) << c.text;
}

TEST(TextHash, CaselessEqualsHashOfLoweredTextAtEveryLength) {
    std::string mixed, lowered;
    for (int i = 0; i < 100; ++i) {
        const char c = char("AbCdEfGhIjKlMnOpQrStUvWxYz@[`{\xC0\xE0"[i % 32]);
        mixed += c;
        lowered += kri::ToLowerByte(c);
        const KRIString m(mixed.c_str()), l(lowered.c_str());
        ASSERT_EQ(m.HashCaseless(), l.Hash()) << i;
    }
}

TEST(NameKey, EqualityIsByCaselessHash) {
    EXPECT_TRUE(KRINameKey("Name", true) == KRINameKey("NAME", true));
    EXPECT_FALSE(KRINameKey("Name", false) == KRINameKey("NAME", false));
    EXPECT_EQ(KRINameKey().Hash(), 0xFFFFFFFFu);
    EXPECT_EQ(std::string(KRINameKey("MiXed", true).Name().CStr()), "MiXed");
}

}  // namespace

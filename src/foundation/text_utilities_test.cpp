#include "foundation/text_utilities.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/decimal_comma_locale.h"

namespace kri {
namespace {

using namespace std::string_literals;

KRIString Text(const std::string& bytes) {
    return KRIString(bytes.data(), std::uint32_t(bytes.size()));
}
std::string Bytes(const KRIString& text) { return std::string(text.CStr(), text.Length()); }

TEST(RadixFormat, Table) {
    struct Case {
        const char* name;
        std::uint32_t value;
        std::uint8_t radix, minimum;
        std::string expected;
    };
    const Case cases[] = {
        {"zero", 0, 10, 1, "0"},
        {"zero with minimum 0", 0, 10, 0, "0"},
        {"padded hex", 255, 16, 4, "00FF"},
        {"more digits than minimum", 12345, 10, 2, "12345"},
        {"two-digit field", 5, 10, 2, "05"},
        {"top digit of radix 36", 35, 36, 1, "Z"},
        {"radix 37", 5, 37, 1, ""},
        {"radix 0", 5, 0, 1, ""},
        {"radix 1", 5, 1, 1, ""},
        {"zero in radix 1", 0, 1, 1, ""},
        {"max binary", UINT32_MAX, 2, 1, std::string(32, '1')},
        {"max hex", UINT32_MAX, 16, 0, "FFFFFFFF"},
        {"max decimal", UINT32_MAX, 10, 1, "4294967295"},
        {"largest minimum", 7, 10, 255, std::string(254, '0') + "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(RadixFormat(c.value, c.radix, c.minimum)), c.expected) << c.name;
}

TEST(RadixFormatSigned, Table) {
    struct Case {
        const char* name;
        std::int32_t value;
        std::uint8_t radix, minimum;
        const char* expected;
    };
    const Case cases[] = {
        {"minimum counts digits only", -5, 10, 3, "-005"},
        {"negative in radix 0 is the sign", -5, 0, 1, "-"},
        {"positive in radix 0", 5, 0, 1, ""},
        {"negative in radix 1 is the sign", -5, 1, 1, "-"},
        {"most negative", INT32_MIN, 10, 1, "-2147483648"},
        {"most negative hex", INT32_MIN, 16, 1, "-80000000"},
        {"most positive", INT32_MAX, 10, 1, "2147483647"},
        {"zero", 0, 10, 2, "00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(RadixFormatSigned(c.value, c.radix, c.minimum)), c.expected) << c.name;
}

TEST(ParseInteger, Table) {
    struct Case {
        const char* name;
        std::string text;
        std::uint8_t radix;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"blanks, sign, separator, junk", "  -1,234x", 10, -1234},
        {"lone plus", "+", 10, 0},
        {"empty", "", 10, 0},
        {"all blank", " \t\r\n", 10, 0},
        {"stops at inner blank", "12 34", 10, 12},
        {"blanks of every kind", " \t\r\n42\n", 10, 42},
        {"vertical tab is not blank", "\v42", 10, 0},
        {"lower-case hex", "ff", 16, 255},
        {"upper-case hex", "FF", 16, 255},
        {"digit beyond radix", "1G", 16, 1},
        {"comma only in radix 10", "1,2", 16, 1},
        {"radix 36", "zz", 36, 1295},
        {"radix 37", "5", 37, 0},
        {"radix 2 stops at 2", "1012", 2, 5},
        {"radix 1 has no digits", "1", 1, 0},
        {"two signs", "+-5", 10, 0},
        {"no digits", "abc", 10, 0},
        {"high byte is no digit", "7\xC3\xA9", 10, 7},
        {"NUL ends the number", "12\0" "34"s, 10, 12},
        {"most positive", "2147483647", 10, INT32_MAX},
        {"most negative", "-2147483648", 10, INT32_MIN},
        {"one past most positive wraps", "2147483648", 10, INT32_MIN},
        {"2^32 - 1 wraps to -1", "4294967295", 10, -1},
        {"2^32 wraps to 0", "4,294,967,296", 10, 0},
        {"long junk-free overflow", "99999999999999999999", 10, 1661992959},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInteger(Text(c.text), c.radix), c.expected) << c.name;
}

TEST(ParseReal, Table) {
    struct Case {
        const char* name;
        std::string text;
        double expected;
    };
    const std::string zeros(400, '0');
    const Case cases[] = {
        {"plain", "1.5", 1.5},
        {"blanks, sign, exponent, junk", " \t-2.25e2xyz", -225.0},
        {"C white space", "\v\f7", 7.0},
        {"plus and leading point", "+.5", 0.5},
        {"trailing point", "5.", 5.0},
        {"second point ends it", "12.5.6", 12.5},
        {"comma ends it", "1,5", 1.0},
        {"incomplete exponent", "1e", 1.0},
        {"signed incomplete exponent", "1e+", 1.0},
        {"negative exponent", "2E-2", 0.02},
        {"lone point", ".", 0.0},
        {"lone sign", "-", 0.0},
        {"empty", "", 0.0},
        {"no number", "abc", 0.0},
        {"no infinity word", "inf", 0.0},
        {"no nan word", "nan", 0.0},
        {"no hex form", "0x1p3", 0.0},
        {"NUL ends it", "3\0" "4"s, 3.0},
        {"overflow", "1e400", HUGE_VAL},
        {"negative overflow", "-1e400", -HUGE_VAL},
        {"underflow", "1e-400", 0.0},
        {"huge exponent", "1e99999999999999999999", HUGE_VAL},
        {"long mantissa overflows despite negative exponent", "1" + zeros + "e-50", HUGE_VAL},
        {"long fraction underflows despite positive exponent", "0." + zeros + "1e50", 0.0},
        {"long mantissa in range", "1" + zeros + "e-300", 1e100},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseReal(Text(c.text)), c.expected) << c.name;
}

TEST(ParseReal, IgnoresTheProcessLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, kDecimalCommaLocale), nullptr)
        << "scripts/bootstrap installs locales-all";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const double point = ParseReal("1.5");
    const double comma = ParseReal("1,5");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(point, 1.5);
    EXPECT_EQ(comma, 1.0);
}

// The bytes that are always encoded, and those encoded only with the path flag.
bool AlwaysEncoded(unsigned c) {
    return c == 0x20 || (c >= 0x22 && c <= 0x26) || c == 0x2B || (c >= 0x3B && c <= 0x40) ||
           (c >= 0x5B && c <= 0x5E) || c == 0x60 || (c >= 0x7B && c <= 0x7D);
}
bool PathCharacter(unsigned c) { return c == 0x2F || c == 0x3A || c == 0x7E; }

TEST(UrlEncode, EveryByte) {
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned c = 0; c < 256; ++c) {
        for (bool path : {false, true}) {
            const std::string byte(1, char(c));
            const bool encoded = AlwaysEncoded(c) || (path && PathCharacter(c));
            const std::string expected =
                encoded ? std::string{'%', hex[c >> 4], hex[c & 15]} : byte;
            EXPECT_EQ(Bytes(UrlEncode(Text(byte), path)), expected)
                << "byte " << c << " path " << path;
        }
    }
}

TEST(UrlEncode, Texts) {
    EXPECT_EQ(Bytes(UrlEncode("a b/c", false)), "a%20b/c");
    EXPECT_EQ(Bytes(UrlEncode("a b/c", true)), "a%20b%2Fc");
    EXPECT_EQ(Bytes(UrlEncode("", true)), "");
    EXPECT_EQ(Bytes(UrlEncode(Text("a\0b=&"s), false)), "a\0b%3D%26"s);
    EXPECT_EQ(Bytes(UrlEncode("x=1&y=~z", true)), "x%3D1%26y%3D%7Ez");
}

TEST(UrlEncode, InPlaceReportsChange) {
    KRIString text("a+b");
    EXPECT_TRUE(UrlEncodeInPlace(text, false));
    EXPECT_EQ(Bytes(text), "a%2Bb");
    KRIString plain("a/b");
    EXPECT_FALSE(UrlEncodeInPlace(plain, false));
    EXPECT_EQ(Bytes(plain), "a/b");
}

TEST(UnescapeBackslashes, Table) {
    struct Case {
        const char* name;
        std::string text;
        bool decimal;
        std::string expected;
    };
    const Case cases[] = {
        {"decimal escape", "\\065", true, "A"},
        {"decimal escape wraps modulo 256", "\\299", true, "+"},
        {"decimal escapes disabled", "\\065", false, "\\065"},
        {"largest byte", "\\255", true, "\xFF"},
        {"256 is NUL", "\\256x", true, "\0x"s},
        {"first digit above 2", "\\300", true, "\\300"},
        {"too few digits at the end", "a\\06", true, "a\\06"},
        {"one digit at the end", "\\0", true, "\\0"},
        {"non-digit among digits", "\\06a", true, "\\06a"},
        {"only three digits taken", "\\0651", true, "A1"},
        {"control escapes", "\\n\\r\\t\\v", false, "\n\r\t\v"},
        {"escaped backslash", "\\\\", false, "\\"},
        {"produced backslash is not re-read", "\\\\n", false, "\\n"},
        {"produced backslash before digits", "\\\\065", true, "\\065"},
        {"unknown escape stays", "\\q\\t", false, "\\q\t"},
        {"lone backslash", "\\", true, "\\"},
        {"backslash as last byte", "a\\t\\", true, "a\t\\"},
        {"three backslashes", "\\\\\\", true, "\\\\"},
        {"escape at the end", "ab\\t", false, "ab\t"},
        {"NUL inside", "a\0\\tb"s, false, "a\0\tb"s},
        {"no backslash", "plain", true, "plain"},
        {"empty", "", true, ""},
    };
    for (const Case& c : cases) {
        KRIString text = Text(c.text);
        UnescapeBackslashes(text, c.decimal);
        EXPECT_EQ(Bytes(text), c.expected) << c.name;
    }
}

TEST(TrimSet, Table) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
        std::uint32_t removed;
    };
    const Case cases[] = {
        {"both ends", "  a b \r\n", "a b", 5},
        {"all blank", " \t\r\n", "", 4},
        {"empty", "", "", 0},
        {"nothing to trim", "abc", "abc", 0},
        {"NUL is not blank", "\0 "s, "\0"s, 1},
        {"vertical tab is not blank", "\v ", "\v", 1},
    };
    for (const Case& c : cases) {
        KRIString text = Text(c.text);
        EXPECT_EQ(TrimSet(text, kBlankSet), c.removed) << c.name;
        EXPECT_EQ(Bytes(text), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kri

/*
 * Checks decimal numbers against fixed expectations, from reading text through the stored bytes
 * and arithmetic to ordering and conversion. Most tests walk a table of named cases: operands are
 * built from precision, scale and text, one operation runs, and the result is turned back into
 * text for comparison. An empty expected text means that the result is no value, which is how
 * rejected input and overflow show up, and is distinct from "0". The encoding test goes below the
 * number class and looks at the bytes that the parser writes. Apart from the locale test, which
 * switches a process-wide setting and puts it back, the tests share only constants.
 */
#include "foundation/decimal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/decimal_comma_locale.h"
#include "foundation/decimal_encoding.h"
#include "foundation/decimal_text.h"

namespace {

using namespace std::string_literals;

// The length is passed along with the bytes, so a NUL inside the text is part of the input and
// does not end it. The "embedded NUL" case and the loop over all byte values depend on this.
KRIString Text(const std::string& bytes) {
    return KRIString(bytes.data(), std::uint32_t(bytes.size()));
}
std::string Bytes(const KRIString& text) { return std::string(text.CStr(), text.Length()); }
std::string TextOf(const KRIDecimal& d) { return Bytes(d.ToText()); }

KRIDecimal Number(std::int32_t precision, std::int32_t scale, const std::string& text) {
    return KRIDecimal(precision, scale, Text(text));
}

// The largest whole number with 75 - 25 = 50 integer digits, which the division table expects when
// a non-zero number at precision 75 and scale 25 is divided by zero or by an empty value.
const std::string kFiftyNines(50, '9');

// Precision minus scale bounds the integer digits, so 38 and 8 leave room for 30. One fraction
// digit beyond the scale is kept when it is 5 or more; a smaller one ends the reading.
TEST(DecimalParse, Table) {
    struct Case {
        const char* name;
        std::int32_t precision, scale;
        std::string text, expected;
    };
    // Where reading stops decides whether bad characters count. In "1.123456781abc" the ninth
    // fraction digit is 1, so reading ends there and the letters do no harm. In "1.123456785x" the
    // ninth digit 5 is kept, reading goes on, and the x makes the result empty. One more digit, as
    // in "1.1234567851x", ends the reading before the x. Signs or points without digits give zero,
    // while a text of no characters at all gives the empty value.
    const Case cases[] = {
        {"spaces, sign, zeros around", 38, 8, "  -0012.50  ", "-12.5"},
        {"plus sign", 38, 8, "+7", "7"},
        {"integer with trailing zeros", 38, 8, "5000", "5000"},
        {"fraction below one", 38, 8, "0.05", "0.05"},
        {"point first", 38, 8, ".5", "0.5"},
        {"second point gives zero", 38, 8, "1.2.3", "0"},
        {"space inside", 38, 8, "12 34", ""},
        {"thousands separator", 38, 8, "1,000", ""},
        {"sign after digits", 38, 8, "5-", ""},
        {"sign after a space", 38, 8, "5 +", ""},
        {"letters", 38, 8, "abc", ""},
        {"tab is not a space", 38, 8, "\t5", ""},
        {"embedded NUL", 38, 8, "5\0"s "1", ""},
        {"empty text", 38, 8, "", ""},
        {"lone minus", 38, 8, "-", "0"},
        {"lone point", 38, 8, ".", "0"},
        {"lone plus", 38, 8, "+", "0"},
        {"only spaces", 38, 8, "   ", "0"},
        {"minus and zeros", 38, 8, "-000.000", "0"},
        {"30 integer digits fit", 38, 8, std::string(30, '9'), std::string(30, '9')},
        {"31 integer digits overflow", 38, 8, "1" + std::string(30, '0'), ""},
        {"leading zeros do not count", 38, 8, std::string(40, '0') + "12", "12"},
        {"ninth fraction digit 5 kept", 38, 8, "1.123456785", "1.123456785"},
        {"ninth fraction digit 4 stops", 38, 8, "1.123456784", "1.12345678"},
        {"stop leaves the rest unread", 38, 8, "1.123456781abc", "1.12345678"},
        {"after a kept ninth digit the tenth stops", 38, 8, "1.1234567851x", "1.123456785"},
        {"after a kept ninth digit a letter is read", 38, 8, "1.123456785x", ""},
        {"point, eight zeros, 5 kept", 38, 8, ".000000005", "0.000000005"},
        {"point, eight zeros, 4 dropped", 38, 8, ".000000004", "0"},
        {"zeros after the point pass the scale", 38, 8, "0.000000000x", ""},
        {"scale 0 keeps a fraction 5", 25, 0, "12.5", "12.5"},
        {"scale 0 drops a fraction 4", 25, 0, "12.4", "12"},
        {"precision 1 scale 1 keeps a second 5", 1, 1, "0.25", "0.25"},
        {"precision 1 scale 1 stops at a 4", 1, 1, "0.24", "0.2"},
        {"precision 1 scale 1 integer", 1, 1, "1", ""},
        {"rejected precision: no integer digit", 0, 0, "1", ""},
        {"rejected precision: fraction 5 only", 0, 0, "0.5", "0.5"},
        {"10,000 integer digits", 38, 8, std::string(10000, '7'), ""},
        {"10,000 fraction digits", 38, 8, "0." + std::string(10000, '3'), "0.33333333"},
        {"10,000 zeros", 38, 8, std::string(10000, '0'), "0"},
        {"full precision 100", 100, 50, std::string(50, '9') + "." + std::string(50, '9'),
         std::string(50, '9') + "." + std::string(50, '9')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(Number(c.precision, c.scale, c.text)), c.expected) << c.name;
}

// Tries each of the 256 byte values as the second character, so bytes above 127, which are
// negative where char is signed, are covered too. Only digits, the point and the space may follow
// a digit.
TEST(DecimalParse, EveryByteAfterADigit) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        std::string expected;
        if (c >= '0' && c <= '9') {
            // The added digit becomes part of the number: '0' gives "50".
            expected = "5"s + c;
        } else if (c == '.' || c == ' ') {
            // A point with no digits behind it and a trailing space both leave the number as it
            // was.
            expected = "5";
        }
        EXPECT_EQ(TextOf(KRIDecimal(Text("5"s + c))), expected) << "byte " << byte;
    }
}

// Pins the stored bytes themselves, which a round trip through text could not do: a matching
// mistake in writing and reading would cancel out.
TEST(DecimalEncoding, Examples) {
    struct Case {
        const char* text;
        std::vector<int> bytes;
    };
    // For "-12.5" the leading digit stands for 10^1, so the exponent is stored as 1 + 10 = 11; the
    // pairs 12 and 50 become 22 and 60; the minus sign negates all three to -11, -22, -60. For
    // "-0.05" the exponent -2 is stored as -12, which the negation turns into 12. "100" keeps only
    // the pair 10, stored as 20, because a trailing pair of zeros is dropped.
    const Case cases[] = {
        {"5", {'p', 10, 60}},
        {"50", {'p', 11, 60}},
        {"1234.5", {'p', 13, 22, 44, 60}},
        {"-0.05", {'n', 12, -60}},
        {"0", {'o'}},
        {"100", {'p', 12, 20}},
        {"-12.5", {'n', -11, -22, -60}},
    };
    for (const Case& c : cases) {
        char out[kri::decimal::kMaxEncodingBytes];
        const std::uint32_t n =
            kri::decimal::ParseText(c.text, std::uint32_t(std::strlen(c.text)), 38, 8, out);
        std::vector<int> bytes;
        // Going through int8_t keeps the sign on platforms where char is unsigned; there a stored
        // -60 would otherwise come out as 196. Only the n bytes reported by the parser are
        // compared, and the terminator is not among them.
        for (std::uint32_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::int8_t>(out[i]));
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

TEST(DecimalPrecisionAndScale, Table) {
    struct Case {
        const char* name;
        std::int32_t precision, scale, expectedPrecision, expectedScale;
    };
    // A pair outside the limits becomes 0 and 0 as a whole, even if one half was valid. A scale of
    // -1 is the exception: it leaves the scale at 0 but still accepts the precision, so (10, -1)
    // gives 10 and 0 where (10, -2) gives 0 and 0.
    const Case cases[] = {
        {"default pair", 38, 8, 38, 8},
        {"widest", 100, 100, 100, 100},
        {"narrowest", 1, 0, 1, 0},
        {"precision 0", 0, 0, 0, 0},
        {"precision 101", 101, 0, 0, 0},
        {"scale above precision", 10, 11, 0, 0},
        {"negative scale", 10, -2, 0, 0},
        {"-1 precision keeps 0", -1, 5, 0, 0},
        {"-1 scale keeps 0", 10, -1, 10, 0},
    };
    for (const Case& c : cases) {
        const KRIDecimal d(c.precision, c.scale);
        EXPECT_EQ(d.Precision(), c.expectedPrecision) << c.name;
        EXPECT_EQ(d.Scale(), c.expectedScale) << c.name;
        // Setting precision and scale alone gives no number, so the value is empty and not zero.
        EXPECT_TRUE(d.IsEmpty()) << c.name;
    }
}

// One operand of an arithmetic case: precision, scale and text.
struct Operand {
    std::int32_t precision, scale;
    std::string text;
    // Builds a new number on each call, so the tables hold plain data and no case can see a value
    // changed by another.
    KRIDecimal Make() const { return Number(precision, scale, text); }
};
Operand Op(std::int32_t precision, std::int32_t scale, const std::string& text) {
    return {precision, scale, text};
}
Operand Default(const std::string& text) { return Op(38, 8, text); }
const Operand kEmpty = Default("");

// Each case runs a compound operator on a and then checks text, precision and scale. The last two
// default to 38 and 8, so a row names them only when the result should carry others. They are
// checked for empty results as well, since overflow loses the value but not the precision and
// scale.
TEST(DecimalArithmetic, Table) {
    struct Case {
        const char* name;
        char op;
        Operand a, b;
        std::string expected;
        std::int32_t precision = 38, scale = 8;
    };
    // Addition rounds to the smaller scale but never below the left operand's own: 1 + 0.5 gives 2
    // when the left scale is 0, and 1.5 when the left scale is 10 and the right one 0. Products
    // are rounded to the scale of 8, so 0.00000005 * 0.5 = 0.000000025 becomes 0.00000003. An
    // integer part of 30 digits fits: fifteen nines squared have exactly 30, while 10^15 * 10^15
    // has 31 and gives the empty value. A left operand that is zero or empty takes the other's
    // precision and scale when adding.
    const Case cases[] = {
        {"add", '+', Default("1.5"), Default("2.25"), "3.75"},
        {"add with carry into a new digit", '+', Default("99.99"), Default("0.01"), "100"},
        {"add opposite signs", '+', Default("-5"), Default("3"), "-2"},
        {"add to zero copies the other", '+', Default("0"), Op(25, 0, "7"), "7", 25, 0},
        {"add to empty copies the other", '+', kEmpty, Op(25, 10, "-7.5"), "-7.5", 25, 10},
        {"add empty changes nothing", '+', Default("4"), kEmpty, "4"},
        {"add overflow by carry", '+', Default(std::string(30, '9')), Default("1"), ""},
        {"add exact cancel", '+', Default("2.5"), Default("-2.5"), "0"},
        {"add rounds to the smaller scale", '+', Op(25, 0, "1"), Op(25, 10, "0.5"), "2", 25, 0},
        {"add keeps the larger own scale", '+', Op(25, 10, "1"), Op(25, 0, "0.5"), "1.5", 25, 10},
        {"add equal scales keep a ninth digit", '+', Default("0.000000005"), Default("0.000000006"),
         "0.000000011"},
        {"add rounding carry overflows", '+', Op(25, 0, std::string(25, '9')), Op(25, 10, "0.5"),
         "", 25, 0},
        {"subtract", '-', Default("10"), Default("0.001"), "9.999"},
        {"subtract from zero negates", '-', Default("0"), Op(25, 0, "7"), "-7", 25, 0},
        {"subtract to zero", '-', Default("-3.25"), Default("-3.25"), "0"},
        {"subtract larger gives negative", '-', Default("1"), Default("1.5"), "-0.5"},
        {"difference may take one more integer digit", '-', Default("1"),
         Op(100, 0, "1" + std::string(29, '0') + "5"), "-1" + std::string(29, '0') + "4"},
        {"difference exponent beyond the limit", '-', Default("1"),
         Op(100, 0, "2" + std::string(31, '0')), ""},
        {"larger operand too far above", '-', Default("0.000000005"),
         Op(100, 0, "1" + std::string(23, '0')), ""},
        {"multiply", '*', Default("1.5"), Default("-2"), "-3"},
        {"multiply rounds half away", '*', Default("0.00000005"), Default("0.5"), "0.00000003"},
        {"multiply rounds negative half away", '*', Default("-0.00000005"), Default("0.5"),
         "-0.00000003"},
        {"multiply below the scale gives zero", '*', Default("0.00001"), Default("0.00001"), "0"},
        {"multiply a kept ninth digit is rounded", '*', Default("1.123456785"), Default("1"),
         "1.12345679"},
        {"multiply overflow", '*', Default("1" + std::string(15, '0')),
         Default("1" + std::string(15, '0')), ""},
        {"multiply largest fit", '*', Default(std::string(15, '9')), Default(std::string(15, '9')),
         std::string(14, '9') + "8" + std::string(14, '0') + "1"},
        {"multiply zero by empty stays zero", '*', Default("0"), kEmpty, "0"},
        {"multiply by empty", '*', Default("3"), kEmpty, ""},
        {"multiply by zero", '*', Default("3"), Default("0"), "0"},
        {"multiply empty stays empty", '*', kEmpty, Default("3"), ""},
        {"divide", '/', Default("10"), Default("4"), "2.5"},
        {"divide two by three", '/', Default("2"), Default("3"), "0.66666667"},
        {"divide negative", '/', Default("-2"), Default("3"), "-0.66666667"},
        {"divide by negative", '/', Default("1"), Default("-8"), "-0.125"},
        {"divide below the scale", '/', Op(25, 0, "1"), Op(25, 0, "300"), "0", 25, 0},
        {"divide scale 0 rounds up", '/', Op(25, 0, "2"), Op(25, 0, "3"), "1", 25, 0},
        {"divide by zero under the default", '/', Default("1"), Default("0"), ""},
        {"divide by zero with room for fifty nines", '/', Op(75, 25, "1"), Op(75, 25, "0"),
         kFiftyNines, 75, 25},
        {"divide by empty", '/', Op(75, 25, "-1"), kEmpty, kFiftyNines, 75, 25},
        {"divide zero by zero", '/', Default("0"), Default("0"), "0"},
        {"divide quotient overflow", '/', Default("1" + std::string(29, '0')), Default("0.1"), ""},
        {"divide rounding carries", '/', Default("0.999999995"), Default("1"), "1"},
        {"divide by a small number", '/', Default("1.5"), Default("0.00000001"), "150000000"},
        {"divide long quotient", '/', Default("1"), Default("7"), "0.14285714"},
        {"divide exact stops early", '/', Default("7.5"), Default("2.5"), "3"},
    };
    for (const Case& c : cases) {
        // The target is built anew for each case because the operator overwrites it.
        KRIDecimal a = c.a.Make();
        const KRIDecimal b = c.b.Make();
        switch (c.op) {
            case '+': a += b; break;
            case '-': a -= b; break;
            case '*': a *= b; break;
            case '/': a /= b; break;
        }
        EXPECT_EQ(TextOf(a), c.expected) << c.name;
        EXPECT_EQ(a.Precision(), c.precision) << c.name;
        EXPECT_EQ(a.Scale(), c.scale) << c.name;
    }
}

// Target and operand are the same object here, so an operator that wrote its result before it had
// finished reading the operand would fail. The steps build on each other: 1.5 + 1.5 = 3, 3 * 3 =
// 9, 9 - 9 = 0.
TEST(DecimalArithmetic, OperandMayBeTheTarget) {
    KRIDecimal a("1.5");
    a += a;
    EXPECT_EQ(TextOf(a), "3");
    a *= a;
    EXPECT_EQ(TextOf(a), "9");
    a -= a;
    EXPECT_EQ(TextOf(a), "0");
}

// The left operand's scale decides the rounding. With scale 0 on the left, 7 + 0.5 = 7.5 becomes 8
// and 7 * 0.5 = 3.5 becomes 4, while b, with the default scale, keeps -1.5.
TEST(DecimalArithmetic, TwoOperandFormsKeepTheLeftPrecision) {
    const KRIDecimal a(25, 0, KRIString("7"));
    const KRIDecimal b("0.5");
    EXPECT_EQ(TextOf(a + b), "8");
    EXPECT_EQ((a + b).Scale(), 0);
    EXPECT_EQ(TextOf(a * b), "4");
    EXPECT_EQ(TextOf(a / b), "14");
    EXPECT_EQ(TextOf(b * -3), "-1.5");
    // The two-operand forms must leave their left operand unchanged.
    EXPECT_EQ(TextOf(a), "7");
}

TEST(DecimalCompare, OrderOfTheExamples) {
    // Listed in ascending order, with the empty value first. The neighbours -1.52 and -1.5 test
    // numbers whose encodings share a beginning: after the common bytes the first has -30 where
    // the second has its terminator 0, so it sorts lower. For 1.52 and 1.5 the byte is 30 against
    // 0, and the order turns round. A new entry must go in at its numeric place, since the
    // expectation comes from the positions.
    const std::vector<KRIDecimal> ordered = {
        KRIDecimal(),       KRIDecimal("-5"), KRIDecimal("-1.52"), KRIDecimal("-1.5"),
        KRIDecimal("-0.5"), KRIDecimal("0"),  KRIDecimal("0.5"),   KRIDecimal("1.5"),
        KRIDecimal("1.52"), KRIDecimal("5"),  KRIDecimal("50"),
    };
    // Compares each pair in both directions and each number with itself, so a comparison that is
    // not antisymmetric fails as well.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            const int expected = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(ordered[i].Compare(ordered[j]), expected) << i << " against " << j;
        }
    }
    // Trailing zeros, precision and scale play no part in equality; only the number does.
    EXPECT_TRUE(KRIDecimal("1.50") == KRIDecimal(25, 10, KRIString("1.5")));
    EXPECT_TRUE(KRIDecimal("4") < 5);
    EXPECT_FALSE(KRIDecimal("5") < 5);
    EXPECT_TRUE(KRIDecimal("5") <= 5);
    // An empty value sorts below every number, even one near the bottom of the 32-bit range.
    EXPECT_TRUE(KRIDecimal() < -2147483647);
    EXPECT_TRUE(KRIDecimal("5.1") > KRIDecimal("5"));
}

// IsZero holds for the empty value as well as for zero, so only IsEmpty tells the two apart. A
// non-zero number at the last place of the default scale must not count as zero.
TEST(DecimalQueries, ZeroAndEmpty) {
    EXPECT_TRUE(KRIDecimal().IsZero());
    EXPECT_TRUE(KRIDecimal().IsEmpty());
    EXPECT_TRUE(KRIDecimal("0").IsZero());
    EXPECT_FALSE(KRIDecimal("0").IsEmpty());
    EXPECT_FALSE(KRIDecimal("0.00000001").IsZero());
}

TEST(DecimalConversions, Integers) {
    EXPECT_EQ(TextOf(KRIDecimal(std::int32_t(INT32_MIN))), "-2147483648");
    EXPECT_EQ(TextOf(KRIDecimal(std::int32_t(INT32_MAX))), "2147483647");
    EXPECT_EQ(TextOf(KRIDecimal(std::uint32_t(UINT32_MAX))), "4294967295");
    EXPECT_EQ(TextOf(KRIDecimal(std::int32_t(0))), "0");
    // Assigning an integer keeps the target's precision, so 123456 does not fit into five digits
    // and leaves it empty. The next assignment shows that an empty target accepts a new value and
    // that the minus sign takes up no digit.
    KRIDecimal narrow(5, 0);
    narrow = std::int32_t(123456);
    EXPECT_TRUE(narrow.IsEmpty()) << "six digits under precision 5";
    narrow = std::int32_t(-12345);
    EXPECT_EQ(TextOf(narrow), "-12345");

    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // The fraction is cut off towards zero, so -12.99 gives -12, and an empty value gives 0.
    // Beyond 32 bits the result wraps: 4294967297 is 2^32 + 1 and gives 1.
    const Case cases[] = {
        {"12.99", 12},     {"-12.99", -12}, {"", 0}, {"0.5", 0}, {"-2147483648", INT32_MIN},
        {"4294967297", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(KRIDecimal(c.text).ToInteger(), c.expected) << c.text;
}

TEST(DecimalConversions, Reals) {
    struct Case {
        double value;
        const char* expected;
    };
    // The double nearest to 0.0000005 lies just under it and gives 0, although the default scale
    // of 8 could hold that digit. The value 1e29 shows all 29 digits of the double actually
    // stored, not a one with zeros. Its neighbour 1e30 needs 31 integer digits and is empty, as
    // are infinity and NaN.
    const Case cases[] = {
        {2.5, "2.5"},
        {0.1, "0.1"},
        {-1234.0000004, "-1234"},
        {0.0000005, "0"},  // 4.99999999999999977e-07
        {-0.0000001, "0"},
        {1e29, "99999999999999991433150857216"},
        {1e30, ""},
        {std::numeric_limits<double>::max(), ""},
        {std::numeric_limits<double>::infinity(), ""},
        {std::nan(""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextOf(KRIDecimal(c.value)), c.expected) << c.value;
}

TEST(DecimalConversions, RealsIgnoreTheProcessLocale) {
    // If the locale is not installed, setlocale returns null and changes nothing, so leaving the
    // test here needs no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, kri::kDecimalCommaLocale), nullptr)
        << "scripts/bootstrap installs locales-all";
    // The conversion runs while the decimal comma is in force, where a formatter that follows the
    // locale would write "2,5". The text is kept and checked only after the "C" locale is back, so
    // later tests do not inherit the setting.
    const std::string text = TextOf(KRIDecimal(2.5));
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "2.5");
}

}  // namespace

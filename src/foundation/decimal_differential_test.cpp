// KRIDecimal against Python's decimal module: testdata/decimal_cases.tsv holds seeded
// random operations with the results that scripts/decimal_cases.py computed (exact
// arithmetic by libmpdec, the reading, rounding and overflow rules applied on top).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/decimal.h"

namespace {

// Splits a line at its tabs. std::getline yields no field after a final tab, so an empty last
// column is added by hand: "a\t" gives "a" and "". Without it a row ending in an empty column
// would fail the count of ten.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// Reads three neighbouring columns from first on: precision, scale, text. The left operand starts
// at column 1, the right one at column 4.
KRIDecimal Operand(const std::vector<std::string>& f, std::size_t first) {
    const std::string& text = f[first + 2];
    return KRIDecimal(std::stoi(f[first]), std::stoi(f[first + 1]),
                      KRIString(text.data(), std::uint32_t(text.size())));
}

std::string TextOf(const KRIDecimal& d) {
    const KRIString text = d.ToText();
    return std::string(text.CStr(), text.Length());
}

// The number the expected text stands for, read with room for all of its digits, so its
// encoding is the one encoding of that number.
KRIDecimal Canonical(const std::string& text) {
    // The scale is the count of characters behind the point: "-12.345" has size 7 and its point at
    // 3, so 7 - 3 - 1 = 3.
    const std::size_t point = text.find('.');
    const std::int32_t scale =
        point == std::string::npos ? 0 : std::int32_t(text.size() - point - 1);
    return KRIDecimal(100, scale, KRIString(text.data(), std::uint32_t(text.size())));
}

// The left operand comes by value, so the compound operators change a copy and the caller's number
// stays as read.
KRIDecimal Apply(const std::string& op, KRIDecimal a, const KRIDecimal& b) {
    if (op == "add") a += b;
    if (op == "sub") a -= b;
    if (op == "mul") a *= b;
    if (op == "div") a /= b;
    return a;
}

TEST(DecimalDifferential, AgainstPythonDecimal) {
    // The path starts from this source's own directory, so the working directory of the test run
    // doesn't matter when __FILE__ is absolute.
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / "testdata" / "decimal_cases.tsv";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::string line;
    int rows = 0;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::vector<std::string> f = Fields(line);
        // Stops the whole test at a malformed row, since the columns up to f[9] are indexed below
        // without further checks.
        ASSERT_EQ(f.size(), 10u) << "line " << number << ": " << line;
        const std::string& op = f[0];
        const std::string& expected = f[7];
        const KRIDecimal a = Operand(f, 1);
        ++rows;
        if (op == "cmp") {
            EXPECT_EQ(a.Compare(Operand(f, 4)), std::stoi(expected))
                << "line " << number << ": " << line;
            continue;
        }
        if (op == "int") {
            EXPECT_EQ(a.ToInteger(), std::stol(expected)) << "line " << number << ": " << line;
            continue;
        }
        // A "parse" row checks the left operand as constructed; its columns 4 to 6 are not read.
        const KRIDecimal result = op == "parse" ? a : Apply(op, a, Operand(f, 4));
        EXPECT_EQ(TextOf(result), expected) << "line " << number << ": " << line;
        EXPECT_EQ(result.Precision(), std::stoi(f[8])) << "line " << number << ": " << line;
        EXPECT_EQ(result.Scale(), std::stoi(f[9])) << "line " << number << ": " << line;
        // Equal text could still hide a wrong encoding, so the result must also compare equal to
        // the freshly parsed number. An empty result has no number to compare.
        if (!expected.empty()) {
            EXPECT_EQ(result.Compare(Canonical(expected)), 0)
                << "encoding, line " << number << ": " << line;
        }
    }
    // A file without rows would otherwise pass with nothing checked.
    EXPECT_GT(rows, 0) << "no cases in " << path;
}

}  // namespace

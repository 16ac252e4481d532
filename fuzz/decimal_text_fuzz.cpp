// libFuzzer target for reading and writing the text of KRIDecimal. The first two bytes
// choose the precision and the scale (out-of-range ones included, which the number must
// reject), the rest is split at the first line feed into two texts that are read under
// them. What must hold for every text:
//   - a number that is not empty writes plain text: an optional '-', then "0" or digits
//     without a leading zero, then optionally '.' and digits without a trailing zero;
//     never "-0", no more integer digits than the precision leaves, no more fraction
//     digits than the scale and the one extra digit reading may keep;
//   - reading that text back under the same precision and scale gives the same number,
//     which writes the same text again;
//   - two numbers compare as their texts do, read as numbers here digit by digit, and an
//     empty number is below every other;
//   - the integer of a number is its text's integer part, wrapped modulo 2^32;
//   - a 32-bit integer taken from the input becomes its own decimal text and back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/decimal.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

std::string TextOf(const KRIDecimal& number) {
    const KRIString text = number.ToText();
    return std::string(text.CStr(), text.Length());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Parts {
    bool negative = false;
    std::string_view integer;   // "0" for a number below 1
    std::string_view fraction;  // without the point
};

// Checks the shape of a written number and returns its parts.
Parts Shape(std::string_view text) {
    Parts parts;
    Require(!text.empty());
    if (text.front() == '-') {
        parts.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    parts.integer = text.substr(0, point);
    if (point != std::string_view::npos) parts.fraction = text.substr(point + 1);
    Require(!parts.integer.empty());
    for (const char c : parts.integer) Require(IsDigit(c));
    for (const char c : parts.fraction) Require(IsDigit(c));
    Require(parts.integer == "0" || parts.integer.front() != '0');
    Require(point == std::string_view::npos ||
            (!parts.fraction.empty() && parts.fraction.back() != '0'));
    Require(!(parts.negative && parts.integer == "0" && parts.fraction.empty()));
    return parts;
}

int CompareMagnitudes(const Parts& a, const Parts& b) {
    if (a.integer.size() != b.integer.size()) return a.integer.size() < b.integer.size() ? -1 : 1;
    if (const int c = a.integer.compare(b.integer)) return c < 0 ? -1 : 1;
    const int c = a.fraction.compare(b.fraction);  // no trailing zeros, so a prefix is smaller
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CompareTexts(const std::string& left, const std::string& right) {
    const Parts a = Shape(left), b = Shape(right);
    const bool aZero = a.integer == "0" && a.fraction.empty(),
               bZero = b.integer == "0" && b.fraction.empty();
    const int aSign = aZero ? 0 : a.negative ? -1 : 1, bSign = bZero ? 0 : b.negative ? -1 : 1;
    if (aSign != bSign) return aSign < bSign ? -1 : 1;
    return aSign * CompareMagnitudes(a, b);
}

std::int32_t WrappedInteger(const Parts& parts) {
    std::uint32_t value = 0;
    for (const char c : parts.integer) value = value * 10 + std::uint32_t(c - '0');
    return std::int32_t(parts.negative ? 0u - value : value);
}

// Checks one number read from `text`; returns its written text ("" when empty).
std::string CheckOne(std::int32_t precision, std::int32_t scale, std::string_view text) {
    const KRIDecimal number(precision, scale, KRIString(text.data(), std::uint32_t(text.size())));
    const std::string written = TextOf(number);
    Require(number.IsEmpty() == written.empty());
    if (number.IsEmpty()) return written;
    const Parts parts = Shape(written);
    const std::int32_t p = number.Precision(), s = number.Scale();
    Require(parts.integer == "0" || std::int32_t(parts.integer.size()) <= p - s);
    Require(std::int32_t(parts.fraction.size()) <= s + 1);
    const KRIDecimal again(p, s, KRIString(written.data(), std::uint32_t(written.size())));
    Require(again == number);
    Require(TextOf(again) == written);
    Require(number.ToInteger() == WrappedInteger(parts));
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 20) return 0;
    const std::int32_t precision = std::int32_t(data[0] % 104) - 1;  // -1 to 102
    const std::int32_t scale = std::int32_t(data[1] % 104) - 1;
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t newline = input.find('\n');

    const std::string first = CheckOne(precision, scale, input.substr(0, newline));
    if (newline != std::string_view::npos) {
        const std::string second = CheckOne(precision, scale, input.substr(newline + 1));
        const KRIDecimal a(precision, scale, KRIString(first.data(), std::uint32_t(first.size())));
        const KRIDecimal b(precision, scale,
                           KRIString(second.data(), std::uint32_t(second.size())));
        const int expected = first.empty()    ? (second.empty() ? 0 : -1)
                             : second.empty() ? 1
                                              : CompareTexts(first, second);
        Require(a.Compare(b) == expected);
    }

    if (size >= 6) {
        std::int32_t integer;
        std::memcpy(&integer, data + 2, sizeof integer);
        const KRIDecimal number(integer);
        Require(TextOf(number) == std::to_string(integer));
        Require(number.ToInteger() == integer);
    }
    return 0;
}

#include "tags/validate_data_numbers.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/text_utilities.h"

namespace kri {
namespace {

std::string_view View(const KRIString& text) { return {text.CStr(), text.Length()}; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <typename T>
int Sign(T left, T right) {
    return left < right ? -1 : (left > right ? 1 : 0);
}

// compare(bound) is the sign of the value minus the bound.
template <typename Compare>
bool WithinBounds(const NumberBounds& bounds, Compare compare) {
    if (!bounds.upper.IsEmpty() && compare(bounds.upper) > 0) return false;
    if (!bounds.lower.IsEmpty() && compare(bounds.lower) < 0) return false;
    return true;
}

// The sign of the integer written by `digits` (no leading zeros, "0" for zero) minus the
// bound that `text` gives, exactly: the bound's digits are the exact decimal expansion of
// the truncated real, compared with the value's by length and then digit by digit.
int CompareInteger(std::string_view digits, const KRIString& text) {
    const double bound = std::trunc(ParseReal(text));
    if (bound == 0) return digits == "0" ? 0 : 1;
    if (bound < 0) return 1;
    if (std::isinf(bound)) return -1;
    char buffer[400];  // the largest double has 309 integer digits
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, bound, std::chars_format::fixed, 0);
    const std::string_view boundDigits(buffer, std::size_t(written.ptr - buffer));
    if (digits.size() != boundDigits.size()) return Sign(digits.size(), boundDigits.size());
    return Sign(digits.compare(boundDigits), 0);
}

}  // namespace

bool IsValidInteger(const KRIString& data, const NumberBounds& bounds) {
    const std::string_view text = View(data);
    for (const char c : text)
        if (!IsDigit(c)) return false;
    const std::size_t first = text.find_first_not_of('0');
    const std::string_view digits = first == std::string_view::npos ? "0" : text.substr(first);
    return WithinBounds(bounds,
                        [digits](const KRIString& bound) { return CompareInteger(digits, bound); });
}

bool IsValidReal(const KRIString& data, const NumberBounds& bounds) {
    KRIString number(data);
    std::uint32_t point;
    if (number.Find('.', 0, UINT32_MAX, 0, point) && number.Length() > 1) {
        number.TrimTrailingByte('0', number.Length() - 1);
        number.TrimTrailingByte('.', number.Length() - 1);
    }
    bool pointSeen = false;
    for (const char c : View(number)) {
        if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    const double value = ParseReal(number);
    return WithinBounds(bounds,
                        [value](const KRIString& bound) { return Sign(value, ParseReal(bound)); });
}

}  // namespace kri

#include "tags/validate_data_dates.h"

#include <cstdint>
#include <initializer_list>

#include "datetime/calendar.h"
#include "datetime/day_number.h"
#include "foundation/delimited_list.h"
#include "foundation/text_utilities.h"

namespace kri {
namespace {

// The separator of a date text: the rules' delimiter, or the first of "-", "/" and "."
// that the text holds; empty when there is none.
KRIString Separator(const KRIString& text, const DateRules& rules) {
    if (!rules.delimiter.IsEmpty()) return rules.delimiter;
    std::uint32_t found;
    for (const char* candidate : {"-", "/", "."})
        if (text.Find(candidate, 0, UINT32_MAX, 0, found)) return candidate;
    return KRIString();
}

// Reads a date text into its day number; false when it is no valid date.
bool ParseDate(const KRIString& text, const DateRules& rules, std::uint32_t& dayNumber) {
    const KRIString separator = Separator(text, rules);
    if (separator.IsEmpty()) return false;
    const KRIDelimitedList fields(text, separator);
    if (fields.Count() != 3) return false;
    const bool dayFirst = rules.dateFormat.Compare("DD-MM-YYYY", kCaseless) == kEqual;
    const double month = ParseReal(fields.Item(dayFirst ? 1 : 0));
    const double day = ParseReal(fields.Item(dayFirst ? 0 : 1));
    const double year = ParseReal(fields.Item(2));
    if (!(month >= 1 && month <= 12 && year >= 1000 && year <= 9999)) return false;
    const auto wholeMonth = std::uint8_t(month);
    const auto wholeYear = std::uint16_t(year);
    if (!(day >= 1 && day <= DaysInMonth(wholeMonth, wholeYear))) return false;
    dayNumber = DayNumberFromDate(wholeMonth, std::uint8_t(day), wholeYear);
    return true;
}

bool WithinDateBounds(std::uint32_t dayNumber, const DateRules& rules) {
    std::uint32_t bound;
    if (!rules.upperBound.IsEmpty() &&
        (!ParseDate(rules.upperBound, rules, bound) || dayNumber > bound))
        return false;
    if (!rules.lowerBound.IsEmpty() &&
        (!ParseDate(rules.lowerBound, rules, bound) || dayNumber < bound))
        return false;
    return true;
}

bool WithinSpans(std::uint32_t dayNumber, const DateRules& rules) {
    if (rules.upperSpan.IsEmpty() && rules.lowerSpan.IsEmpty()) return true;
    const double today = KRIDayNumber().DayNumber();
    if (!rules.upperSpan.IsEmpty() && dayNumber > today + ParseReal(rules.upperSpan)) return false;
    if (!rules.lowerSpan.IsEmpty() && dayNumber < today - ParseReal(rules.lowerSpan)) return false;
    return true;
}

}  // namespace

bool IsValidDate(const KRIString& data, const DateRules& rules) {
    std::uint32_t dayNumber;
    return ParseDate(data, rules, dayNumber) && WithinDateBounds(dayNumber, rules) &&
           WithinSpans(dayNumber, rules);
}

}  // namespace kri

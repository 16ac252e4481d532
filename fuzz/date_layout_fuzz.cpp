// libFuzzer target for the date check of kriValidateData (tags/validate_data_dates.h).
// The input's lines are, in order, the value, dateFormat, delimiter, lowerBound,
// upperBound, lowerSpan and upperSpan; missing lines are empty. Beyond finding crashes
// and hangs, it holds the check against a reading of the date layout written here: the
// separator (the delimiter, or the first of "-", "/" and "." the text holds), exactly
// three fields split at every separator, the field order, each field read as a real, the
// month, year and day ranges with the days of each month and the leap years. Then:
//   - without bounds and spans the check accepts exactly the dates that reading accepts;
//   - a valid date lies within bounds equal to itself, and within a bound exactly when it
//     is on the right side of it, comparing whole years, months and days;
//   - spans (against today's clock) only have to run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_utilities.h"
#include "tags/validate_data_dates.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

KRIString Text(std::string_view s) { return KRIString(s.data(), std::uint32_t(s.size())); }

struct Date {
    bool valid = false;
    int year = 0, month = 0, day = 0;
};

bool SameCaseless(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (kri::ToLowerByte(a[i]) != kri::ToLowerByte(b[i])) return false;
    return true;
}

int DaysIn(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        fields.push_back(
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return fields;
        from = at + separator.size();
    }
}

Date Read(std::string_view text, std::string_view format, std::string_view delimiter) {
    std::string_view separator = delimiter;
    for (const std::string_view candidate : {"-", "/", "."})
        if (separator.empty() && text.find(candidate) != std::string_view::npos)
            separator = candidate;
    if (separator.empty()) return {};
    const std::vector<std::string_view> fields = Split(text, separator);
    if (fields.size() != 3) return {};
    const bool dayFirst = SameCaseless(format, "DD-MM-YYYY");
    const double month = kri::ParseReal(Text(fields[dayFirst ? 1 : 0]));
    const double day = kri::ParseReal(Text(fields[dayFirst ? 0 : 1]));
    const double year = kri::ParseReal(Text(fields[2]));
    if (!(month >= 1 && month <= 12 && year >= 1000 && year <= 9999)) return {};
    const int wholeMonth = int(month), wholeYear = int(year);
    if (!(day >= 1 && day <= DaysIn(wholeMonth, wholeYear))) return {};
    return {true, wholeYear, wholeMonth, int(day)};
}

int Compare(const Date& a, const Date& b) {
    if (a.year != b.year) return a.year < b.year ? -1 : 1;
    if (a.month != b.month) return a.month < b.month ? -1 : 1;
    return a.day < b.day ? -1 : a.day > b.day ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::vector<std::string_view> lines =
        Split(std::string_view(reinterpret_cast<const char*>(data), size), "\n");
    lines.resize(7);
    const std::string_view value = lines[0], format = lines[1], delimiter = lines[2];

    kri::DateRules rules{KRIString(), KRIString(),  KRIString(),
                         KRIString(), Text(format), Text(delimiter)};
    const KRIString text = Text(value);
    const Date date = Read(value, format, delimiter);
    Require(kri::IsValidDate(text, rules) == date.valid);

    if (date.valid) {
        rules.lowerBound = rules.upperBound = text;
        Require(kri::IsValidDate(text, rules));
        for (const bool lower : {true, false}) {
            const std::string_view bound = lines[lower ? 3 : 4];
            if (bound.empty()) continue;
            kri::DateRules one{KRIString(), KRIString(),  KRIString(),
                               KRIString(), Text(format), Text(delimiter)};
            (lower ? one.lowerBound : one.upperBound) = Text(bound);
            const Date limit = Read(bound, format, delimiter);
            const bool inside =
                limit.valid && (lower ? Compare(date, limit) >= 0 : Compare(date, limit) <= 0);
            Require(kri::IsValidDate(text, one) == inside);
        }
    }

    const kri::DateRules all{Text(lines[3]), Text(lines[4]), Text(lines[5]),
                             Text(lines[6]), Text(format),   Text(delimiter)};
    kri::IsValidDate(text, all);
    return 0;
}

// KRIDate::Format: moves a copy of the date into the zone to show and fills the template.
#include "datetime/date_format.h"

#include <cstddef>
#include <cstdint>

#include "datetime/calendar.h"
#include "datetime/date.h"
#include "datetime/gmt_offset.h"
#include "foundation/text_utilities.h"

namespace {

// What the tokens show, taken once from the moved date.
struct DateFields {
    std::uint8_t month, day, hour, minute, second, weekday, week;
    std::uint16_t year, dayOfYear;
    // Comes from the date before the zone move, so it can name another day than the fields above.
    std::uint32_t givenDayNumber;
    KRIString offsetText;
};

KRIString Plain(std::uint32_t value) { return kri::RadixFormat(value, 10, 1); }
KRIString TwoDigits(std::uint32_t value) { return kri::RadixFormat(value, 10, 2); }
KRIString ThreeDigits(std::uint32_t value) { return kri::RadixFormat(value, 10, 3); }

// Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 1.
std::uint32_t TwelveHour(std::uint8_t hour) { return hour % 12 == 0 ? 12 : hour % 12; }

// The name of a month or weekday number, read in bounds whatever the number; the empty
// text for one outside the table.
template <std::size_t N>
KRIString Name(const char* const (&names)[N], std::uint32_t number) {
    // Numbers start at 1 and the array at 0, so month 7 reads names[6]. N comes from the array
    // itself, so the bound follows the table's length.
    return (number >= 1 && number <= N) ? KRIString(names[number - 1]) : KRIString();
}

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
constexpr const char* kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
constexpr const char* kWeekdayAbbreviations[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct Token {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing, so whatever a token
    // shows has to be in DateFields.
    KRIString (*text)(const DateFields&);
};

// In the order of substitution.
constexpr Token kTokens[] = {
    {"h", [](const DateFields& f) { return Plain(TwelveHour(f.hour)); }},
    {"0h", [](const DateFields& f) { return TwoDigits(TwelveHour(f.hour)); }},
    {"hh", [](const DateFields& f) { return TwoDigits(f.hour); }},
    {"m", [](const DateFields& f) { return Plain(f.minute); }},
    {"0m", [](const DateFields& f) { return TwoDigits(f.minute); }},
    {"s", [](const DateFields& f) { return Plain(f.second); }},
    {"0s", [](const DateFields& f) { return TwoDigits(f.second); }},
    {"AMPM", [](const DateFields& f) { return KRIString(f.hour < 12 ? "AM" : "PM"); }},
    {"MN", [](const DateFields& f) { return Name(kMonthNames, f.month); }},
    {"AMN", [](const DateFields& f) { return Name(kMonthAbbreviations, f.month); }},
    {"M", [](const DateFields& f) { return Plain(f.month); }},
    {"0M", [](const DateFields& f) { return TwoDigits(f.month); }},
    {"D", [](const DateFields& f) { return Plain(f.day); }},
    {"0D", [](const DateFields& f) { return TwoDigits(f.day); }},
    {"YYYY", [](const DateFields& f) { return Plain(f.year); }},
    {"YY", [](const DateFields& f) { return TwoDigits(f.year % 100u); }},
    {"DW", [](const DateFields& f) { return Name(kWeekdayNames, f.weekday); }},
    {"ADW", [](const DateFields& f) { return Name(kWeekdayAbbreviations, f.weekday); }},
    {"#DW", [](const DateFields& f) { return Plain(f.weekday); }},
    {"DY", [](const DateFields& f) { return Plain(f.dayOfYear); }},
    {"0DY", [](const DateFields& f) { return ThreeDigits(f.dayOfYear); }},
    {"WY", [](const DateFields& f) { return Plain(f.week); }},
    {"0WY", [](const DateFields& f) { return TwoDigits(f.week); }},
    {"JD", [](const DateFields& f) { return Plain(f.givenDayNumber); }},
    {"GMTo", [](const DateFields& f) { return f.offsetText; }},
};

// Reads the calendar and clock parts from the moved date; the day number and the offset text are
// passed in because the moved date no longer tells them.
DateFields FieldsOf(const KRIDate& shown, std::uint32_t givenDayNumber,
                    const KRIString& offsetText) {
    DateFields f;
    kri::DateFromDayNumber(shown.DayNumber(), f.month, f.day, f.year);
    f.hour = shown.Hour();
    f.minute = shown.Minute();
    f.second = shown.Second();
    f.weekday = kri::DayOfWeek(shown.DayNumber());
    // Needs month, day and year from the conversion above, and fills the week through the pointer
    // while returning the day of the year.
    f.dayOfYear = kri::DayOfYear(f.month, f.day, f.year, &f.week);
    f.givenDayNumber = givenDayNumber;
    f.offsetText = offsetText;
    return f;
}

// Makes one pass over the whole text for each token, on the result of the passes before it. The
// order of kTokens therefore decides which of two marks wins when they share an SOH byte.
KRIString Fill(const KRIString& pattern, const DateFields& fields) {
    KRIString text(pattern);
    for (const Token& token : kTokens) {
        // Both SOH bytes belong to the mark, so h is not found inside hh or 0h, and short names
        // may stand before long ones in the table.
        KRIString mark('\x01');
        mark += token.name;
        mark += '\x01';
        text.ReplaceAll(mark, token.text(fields));
    }
    return text;
}

}  // namespace

KRIString KRIDate::Format(const KRIString& pattern, bool useGivenOffset,
                          const KRIDecimal& offset) const {
    // The server's offset when the date was read, to the minute, summer time included.
    const std::int64_t localMinutes = -std::int64_t(biasMinutes_);
    // The move is made on a copy, which leaves this date and its day number as they were for the
    // call to FieldsOf.
    KRIDate shown(*this);
    KRIString offsetText;
    if (useGivenOffset && !offset.IsEmpty()) {
        offsetText = kri::GmtOffsetText(offset);
        // Both offsets are in minutes east of Greenwich, so their difference is the move. For a
        // server at -300 and a given offset of 2 hours it is 60 * (120 + 300) = 25200 seconds,
        // seven hours on.
        shown.Move(60 * (kri::GmtOffsetMinutes(offset) - localMinutes));
    } else {
        // No move here: the time stays as read, and a bias of 300 becomes -300 minutes, shown as
        // -0500.
        offsetText = kri::GmtOffsetTextFromMinutes(localMinutes);
    }
    // Passes the day number of this date, not that of the moved copy, which is what keeps JD at
    // the given day.
    return Fill(pattern, FieldsOf(shown, dayNumber_, offsetText));
}

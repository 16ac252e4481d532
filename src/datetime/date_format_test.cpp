/*
 * Checks date templates and GMT offset texts against tables of expected strings. Most date cases
 * go through the Format helper, which freezes the server clock at a chosen local time and bias,
 * builds a KRIDate from it and formats that. The offset text functions are called directly, with
 * values up to the limits of their input. On POSIX systems a last group uses the real clock under
 * a changed TZ setting, which is shared by the whole process and is put back after each zone.
 */
#include "datetime/date_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "datetime/date.h"
#include "datetime/frozen_server_clock.h"
#include "datetime/gmt_offset.h"
#include "platform/zone_seasons.h"

namespace kri {
namespace {

// Copies by length rather than up to a zero byte, so the comparison covers the whole text.
std::string Bytes(const KRIString& text) { return std::string(text.CStr(), text.Length()); }

// A template made of one token.
std::string Token(const std::string& name) { return "\x01" + name + "\x01"; }

// Formats the moment in a server zone of the given standard bias.
std::string Format(const platform::LocalTime& moment, int bias, const std::string& pattern,
                   bool useOffset = false, const char* offset = nullptr) {
    // Must exist before KRIDate() reads the time, and stays in scope until the text is made.
    FrozenServerClock clock(moment, bias);
    // A null offset stands for a decimal without a value, which lets a row set the flag and still
    // give no offset.
    const KRIDecimal given = offset ? KRIDecimal(offset) : KRIDecimal();
    return Bytes(KRIDate().Format(KRIString(pattern.data(), std::uint32_t(pattern.size())),
                                  useOffset, given));
}

// Month, day, minute and second are single digits and the hour is past noon, so plain and
// two-digit tokens differ, and so do the 12-hour and 24-hour clocks.
const platform::LocalTime kThursday = LocalAt(2001, 7, 5, 14, 3, 9);

// The kThursday rows use each name in the token table once; the rows after them take edges such as
// midnight, noon, padding and the ends of the name tables.
TEST(DateFormat, EveryToken) {
    struct Case {
        const char* name;
        platform::LocalTime moment;
        const char* token;
        const char* expected;
    };
    // The expected weeks are runs of seven days counted from 1 January, whatever the weekday: day
    // 7 is in week 1, day 186 in week 27 (185 / 7 = 26, plus 1) and day 366 in week 53 (365 / 7 =
    // 52, plus 1). The abbreviation rows, with July among the first ones, cover all twelve months,
    // so a swapped or misspelt entry shows up.
    const Case cases[] = {
        {"12-hour clock", kThursday, "h", "2"},
        {"12-hour clock, two digits", kThursday, "0h", "02"},
        {"24-hour clock", kThursday, "hh", "14"},
        {"minute", kThursday, "m", "3"},
        {"minute, two digits", kThursday, "0m", "03"},
        {"second", kThursday, "s", "9"},
        {"second, two digits", kThursday, "0s", "09"},
        {"afternoon", kThursday, "AMPM", "PM"},
        {"month name", kThursday, "MN", "July"},
        {"month abbreviation", kThursday, "AMN", "Jul"},
        {"month", kThursday, "M", "7"},
        {"month, two digits", kThursday, "0M", "07"},
        {"day", kThursday, "D", "5"},
        {"day, two digits", kThursday, "0D", "05"},
        {"year", kThursday, "YYYY", "2001"},
        {"year in two digits", kThursday, "YY", "01"},
        {"weekday name", kThursday, "DW", "Thursday"},
        {"weekday abbreviation", kThursday, "ADW", "Thu"},
        {"weekday number", kThursday, "#DW", "5"},
        {"day of year", kThursday, "DY", "186"},
        {"day of year, three digits", kThursday, "0DY", "186"},
        {"week of year", kThursday, "WY", "27"},
        {"week of year, two digits", kThursday, "0WY", "27"},
        {"day number", kThursday, "JD", "2452095"},
        {"server offset", kThursday, "GMTo", "-0500"},
        {"midnight on the 12-hour clock", LocalAt(2001, 7, 5, 0, 0, 0), "h", "12"},
        {"midnight, two digits", LocalAt(2001, 7, 5, 0, 0, 0), "0h", "12"},
        {"midnight is morning", LocalAt(2001, 7, 5, 0, 0, 0), "AMPM", "AM"},
        {"noon on the 12-hour clock", LocalAt(2001, 7, 5, 12, 0, 0), "h", "12"},
        {"noon is afternoon", LocalAt(2001, 7, 5, 12, 0, 0), "AMPM", "PM"},
        {"one in the afternoon", LocalAt(2001, 7, 5, 13, 0, 0), "h", "1"},
        {"one in the afternoon, two digits", LocalAt(2001, 7, 5, 13, 0, 0), "0h", "01"},
        {"one in the afternoon, 24-hour", LocalAt(2001, 7, 5, 13, 0, 0), "hh", "13"},
        {"last minute of the morning", LocalAt(2001, 7, 5, 11, 59, 59), "AMPM", "AM"},
        {"day 5 of the year", LocalAt(2001, 1, 5, 9, 0, 0), "0DY", "005"},
        {"day 45 of the year", LocalAt(2001, 2, 14, 9, 0, 0), "0DY", "045"},
        {"day 300 of the year", LocalAt(2001, 10, 27, 9, 0, 0), "0DY", "300"},
        {"first week", LocalAt(2001, 1, 7, 9, 0, 0), "0WY", "01"},
        {"leap year's last week", LocalAt(2000, 12, 31, 9, 0, 0), "WY", "53"},
        {"year 2005 in two digits", LocalAt(2005, 3, 1, 9, 0, 0), "YY", "05"},
        {"year 2000 in two digits", LocalAt(2000, 3, 1, 9, 0, 0), "YY", "00"},
        {"Sunday", LocalAt(2000, 12, 31, 9, 0, 0), "DW", "Sunday"},
        {"Saturday's number", LocalAt(2000, 1, 1, 9, 0, 0), "#DW", "7"},
        {"December", LocalAt(2000, 12, 31, 9, 0, 0), "MN", "December"},
        {"January, three letters", LocalAt(2001, 1, 15, 9, 0, 0), "AMN", "Jan"},
        {"February, three letters", LocalAt(2001, 2, 15, 9, 0, 0), "AMN", "Feb"},
        {"March, three letters", LocalAt(2001, 3, 15, 9, 0, 0), "AMN", "Mar"},
        {"April, three letters", LocalAt(2001, 4, 15, 9, 0, 0), "AMN", "Apr"},
        {"May, three letters", LocalAt(2001, 5, 15, 9, 0, 0), "AMN", "May"},
        {"June, three letters", LocalAt(2001, 6, 15, 9, 0, 0), "AMN", "Jun"},
        {"August, three letters", LocalAt(2001, 8, 15, 9, 0, 0), "AMN", "Aug"},
        {"September, three letters", LocalAt(2001, 9, 15, 9, 0, 0), "AMN", "Sep"},
        {"October, three letters", LocalAt(2001, 10, 15, 9, 0, 0), "AMN", "Oct"},
        {"November, three letters", LocalAt(2001, 11, 15, 9, 0, 0), "AMN", "Nov"},
        {"December, three letters", LocalAt(2001, 12, 15, 9, 0, 0), "AMN", "Dec"},
    };
    // Bias counts minutes west of UTC, so 300 is the zone that GMTo shows as -0500. EXPECT_EQ lets
    // the remaining rows run after a mismatch, and the name tells which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.moment, 300, Token(c.token)), c.expected) << c.name;
}

// The template arrays become std::string up to their closing zero byte; the SOH bytes inside them
// are not zero and come through.
TEST(DateFormat, BuiltInTemplates) {
    EXPECT_EQ(Format(kThursday, 300, TimeTemplate), "14:03:09");
    EXPECT_EQ(Format(kThursday, 300, DateTemplate), "7/05/2001");
    EXPECT_EQ(Format(kThursday, 300, MailDateTemplate), "Thu, 05 Jul 2001 14:03:09 -0500");
}

TEST(DateFormat, TemplateText) {
    struct Case {
        const char* name;
        std::string pattern, expected;
    };
    // Literals are split after \x01 because a hex escape takes in every hex digit that follows:
    // unsplit, "\x01b" would be the single byte 0x1b. In the table order row both marks share the
    // middle SOH. The pass for M comes first and turns SOH M SOH into 7, so D keeps only its
    // opening SOH and stays as text.
    const Case cases[] = {
        {"tokens and literal text", Token("YYYY") + "-" + Token("0M"), "2001-07"},
        {"no tokens", "plain text", "plain text"},
        {"empty template", "", ""},
        {"lone SOH", "a\x01" "b", "a\x01" "b"},
        {"unknown name", Token("Q"), Token("Q")},
        {"names are case-sensitive", Token("yyyy"), Token("yyyy")},
        {"every occurrence", Token("D") + Token("D"), "55"},
        {"table order: M before D", "\x01" "D\x01" "M\x01", "\x01" "D7"},
        {"open token", "\x01" "hh", "\x01" "hh"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(kThursday, 300, c.pattern), c.expected) << c.name;
}

TEST(DateFormat, GivenOffsets) {
    // The zone text names the offset of the time written (RFC 5322): an IST server
    // writes +0530, not the whole hours +0500, and a time moved by 5.75 hours is +0545;
    // and an offset's fraction moves the time by exactly the minutes its text shows.
    struct Case {
        const char* name;
        platform::LocalTime moment;
        // Minutes west of UTC, the opposite sign of the offset shown: -330 is a server at +0530.
        int bias;
        bool useOffset;
        // Hours east of Greenwich as decimal text, or null for no value.
        const char* offset;
        const char* expected;
    };
    // The move is the given offset minus the server's. Nepal to Eastern is -300 - 345 = -645
    // minutes, so 14:03 becomes 03:18. The leap day row moves 720 + 300 = 1020 minutes, 17 hours
    // on from 20:00 on 28 February to 13:00 on the 29th. An offset of 5.51 hours is 330.6 minutes,
    // of which 330 count in both time and text.
    const Case cases[] = {
        {"server zone, no offset", kThursday, 300, false, nullptr,
         "Thu, 05 Jul 2001 14:03:09 -0500"},
        {"offset 2 moves seven hours on", kThursday, 300, true, "2",
         "Thu, 05 Jul 2001 21:03:09 +0200"},
        {"offset -8 moves three hours back", kThursday, 300, true, "-8",
         "Thu, 05 Jul 2001 11:03:09 -0800"},
        {"offset 0 is GMT", kThursday, 300, true, "0", "Thu, 05 Jul 2001 19:03:09 GMT"},
        {"half hour east", kThursday, 0, true, "5.5", "Thu, 05 Jul 2001 19:33:09 +0530"},
        {"half hour west", kThursday, 0, true, "-3.5", "Thu, 05 Jul 2001 10:33:09 -0330"},
        {"three quarters east", kThursday, 0, true, "5.75", "Thu, 05 Jul 2001 19:48:09 +0545"},
        {"a fraction of a minute is dropped", kThursday, 0, true, "5.51",
         "Thu, 05 Jul 2001 19:33:09 +0530"},
        {"IST server, no offset", kThursday, -330, false, nullptr,
         "Thu, 05 Jul 2001 14:03:09 +0530"},
        {"IST server to GMT", kThursday, -330, true, "0", "Thu, 05 Jul 2001 08:33:09 GMT"},
        {"Nepal server, no offset", kThursday, -345, false, nullptr,
         "Thu, 05 Jul 2001 14:03:09 +0545"},
        {"Nepal server to Eastern", kThursday, -345, true, "-5", "Thu, 05 Jul 2001 03:18:09 -0500"},
        {"GMT server", kThursday, 0, false, nullptr, "Thu, 05 Jul 2001 14:03:09 GMT"},
        {"flag without a value is no offset", kThursday, 300, true, nullptr,
         "Thu, 05 Jul 2001 14:03:09 -0500"},
        {"an invalid offset has no value", kThursday, 300, true, "abc",
         "Thu, 05 Jul 2001 14:03:09 -0500"},
        {"value without the flag is ignored", kThursday, 300, false, "2",
         "Thu, 05 Jul 2001 14:03:09 -0500"},
        {"forward across midnight", LocalAt(2001, 7, 5, 23, 30, 0), 0, true, "1",
         "Fri, 06 Jul 2001 00:30:00 +0100"},
        {"back across a year start", LocalAt(2001, 1, 1, 2, 0, 0), 0, true, "-3",
         "Sun, 31 Dec 2000 23:00:00 -0300"},
        {"forward into a leap day", LocalAt(2000, 2, 28, 20, 0, 0), 300, true, "12",
         "Tue, 29 Feb 2000 13:00:00 +1200"},
        {"New York summer time, no offset", kThursday, 240, false, nullptr,
         "Thu, 05 Jul 2001 14:03:09 -0400"},
        {"New York summer time to GMT", kThursday, 240, true, "0", "Thu, 05 Jul 2001 18:03:09 GMT"},
        {"New York summer time to its standard offset", kThursday, 240, true, "-5",
         "Thu, 05 Jul 2001 13:03:09 -0500"},
        {"Sydney summer time, no offset", LocalAt(2001, 1, 5, 9, 0, 0), -660, false, nullptr,
         "Fri, 05 Jan 2001 09:00:00 +1100"},
        {"Sydney summer time to GMT", LocalAt(2001, 1, 5, 9, 0, 0), -660, true, "0",
         "Thu, 04 Jan 2001 22:00:00 GMT"},
    };
    // The mail template shows weekday, date, time and offset together, so a row fails if the move
    // and the offset text disagree.
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.moment, c.bias, MailDateTemplate, c.useOffset, c.offset), c.expected)
            << c.name;
}

TEST(DateFormat, ShiftAcrossMidnightKeepsTheGivenDayNumber) {
    // 0D and DY follow the moved date while JD stays with the given one, so one text shows both
    // sides.
    const std::string pattern = Token("0D") + " " + Token("JD") + " " + Token("DY");
    EXPECT_EQ(Format(LocalAt(2001, 7, 5, 23, 30, 0), 0, pattern), "05 2452095 186");
    // One hour on from 23:30 is 00:30 on the 6th: day of the month and day of the year go up by
    // one, the day number does not.
    EXPECT_EQ(Format(LocalAt(2001, 7, 5, 23, 30, 0), 0, pattern, true, "1"), "06 2452095 187");
}

TEST(DateFormat, ExtremeServerBias) {
    // The bias becomes +2147483648 minutes, which does not fit in 32 bits, so it has to be widened
    // before its sign changes. That is 35791394 hours and 8 minutes, written without a gap.
    EXPECT_EQ(Format(kThursday, INT32_MIN, Token("GMTo")), "+3579139408");
}

TEST(DateFormat, FormatLeavesTheDateUnchanged) {
    FrozenServerClock clock(kThursday, 300);
    const KRIDate date;
    // The text is dropped; only the effect on the date matters. From -0500 to +1200 is 17 hours,
    // so a move made on the date itself would give 07:03:09 on 6 July below.
    date.Format(MailDateTemplate, true, KRIDecimal("12"));
    EXPECT_EQ(Bytes(date.Timestamp()), "20010705140309");
}

TEST(GmtOffsetText, Table) {
    // 5.75 writes its true minutes, +0545, where whole half hours alone were once kept.
    struct Case {
        const char* offset;
        const char* expected;
    };
    // Hours take at least two digits and grow as needed, and fractions of a minute are cut toward
    // zero: 5.999 hours is 359.94 minutes, shown as +0559. An offset cut to zero minutes is GMT
    // without a sign, from either side. The empty offset gives empty text, and the thirty-digit
    // row needs more than 64 bits.
    const Case cases[] = {
        {"0", "GMT"},        {"-0.5", "-0030"},   {"10", "+1000"},   {"100", "+10000"},
        {"5.5", "+0530"},    {"-3.5", "-0330"},   {"5.75", "+0545"}, {"5.25", "+0515"},
        {"12", "+1200"},     {"-12", "-1200"},    {"2", "+0200"},    {"0.001", "GMT"},
        {"-0.001", "GMT"},   {"5.51", "+0530"},   {"5.999", "+0559"}, {"", ""},
        {"-0.25", "-0015"},
        {"123456789012345678901234567890", "+12345678901234567890123456789000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(GmtOffsetText(KRIDecimal(c.offset))), c.expected) << c.offset;
    // One sixtieth of an hour with its last digit rounded up, so 60 times it is just over 1 and
    // the cut keeps the whole minute.
    EXPECT_EQ(Bytes(GmtOffsetText(KRIDecimal(75, 25, KRIString("0.0166666666666666666666667")))),
              "+0001");
}

TEST(GmtOffsetTextFromMinutes, Table) {
    struct Case {
        std::int64_t minutes;
        const char* expected;
    };
    // Minutes count east of Greenwich here, so the signs are those of the text. The row for -30
    // shows that the sign survives when the hours are zero. INT64_MIN has no positive counterpart
    // in 64 bits, so a plain change of sign would overflow; it is 153722867280912930 hours and 8
    // minutes.
    const Case cases[] = {
        {0, "GMT"},
        {-300, "-0500"},
        {330, "+0530"},
        {345, "+0545"},
        {-30, "-0030"},
        {6000, "+10000"},
        {INT32_MIN, "-3579139408"},
        {INT64_MIN, "-15372286728091293008"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(GmtOffsetTextFromMinutes(c.minutes)), c.expected) << c.minutes;
}

// A process sets its own zone through TZ on POSIX only; Windows takes the zone from the
// system, whose zones the platform tests run one process each.
#if !defined(_WIN32)
// Runs the real clock under a TZ setting for its lifetime, then puts back the old one.
class ScopedZone {
 public:
    explicit ScopedZone(const char* tz) : hadZone_(std::getenv("TZ") != nullptr) {
        // Copied into a string because the setenv below may invalidate the pointer from getenv.
        // The test on hadZone_ keeps a null pointer out of the string.
        if (hadZone_) oldZone_ = std::getenv("TZ");
        setenv("TZ", tz, 1);
    }
    // An unset TZ is not the same as an empty one, so a variable that was absent is removed again
    // rather than set to an empty text.
    ~ScopedZone() { hadZone_ ? setenv("TZ", oldZone_.c_str(), 1) : unsetenv("TZ"); }
    // A copy would put the old zone back a second time, perhaps in the middle of another zone's
    // lifetime.
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

 private:
    bool hadZone_;
    std::string oldZone_;
};

// The UTC time of day as hh:mm, taken from the standard library's clock, so that it does not
// depend on the TZ setting or on KRIDate.
std::string UtcMinute() {
    using namespace std::chrono;
    const auto now = floor<minutes>(system_clock::now());
    // Subtracting the start of the UTC day leaves the time since midnight, which hh_mm_ss splits
    // into hours and minutes.
    const hh_mm_ss<minutes> time(now - floor<days>(now));
    const auto twoDigits = [](long n) {
        return std::string{char('0' + n / 10), char('0' + n % 10)};
    };
    return twoDigits(long(time.hours().count())) + ":" + twoDigits(long(time.minutes().count()));
}

// The zone of the two in platform/zone_seasons.h that is in summer time today.
platform::SummerZone SummerZoneToday() {
    using namespace std::chrono;
    const year_month_day today(floor<days>(system_clock::now()));
    // The chrono month and day convert to unsigned only by an explicit cast, hence the two steps
    // to int.
    return platform::SummerZoneOn(int(unsigned(today.month())), int(unsigned(today.day())));
}

TEST(SystemZone, ServerZoneText) {
    struct Case {
        const char* tz;
        const char* expected;
    };
    const platform::SummerZone summer = SummerZoneToday();
    // In a POSIX TZ value the number is the time to add to local time to get UTC, so EST5 lies
    // west and IST-5:30 east. The first four name no summer time and expect the same text all
    // year; the last row depends on today's date.
    const Case cases[] = {{"UTC0", "GMT"},          {"EST5", "-0500"},     {"IST-5:30", "+0530"},
                          {"NPT-5:45", "+0545"},    {summer.tz, summer.offsetText}};
    for (const Case& c : cases) {
        // Set before KRIDate() reads the clock and undone at the end of each pass, so one zone
        // does not carry over into the next.
        const ScopedZone zone(c.tz);
        EXPECT_EQ(Bytes(KRIDate().Format(Token("GMTo").c_str(), false, KRIDecimal())), c.expected)
            << c.tz;
    }
}

// Moving to offset 0 has to cancel the server's bias in each zone. In the summer zone this works
// only if the bias includes the summer hour; otherwise the result would be off by that shift.
TEST(SystemZone, OffsetZeroShowsUniversalTime) {
    // Zones without summer time, and the one in summer time today.
    for (const char* tz : {"UTC0", "EST5", "IST-5:30", "NPT-5:45", SummerZoneToday().tz}) {
        const ScopedZone zone(tz);
        // Declared outside the loop because its condition reads before and after.
        std::string shown, before, after;
        do {  // a minute that ends between the readings is read again
            before = UtcMinute();
            shown = Bytes(
                KRIDate().Format((Token("hh") + ":" + Token("0m")).c_str(), true, KRIDecimal("0")));
            // Equal readings on both sides mean that the date was read in that same minute. With
            // 10:59 before and 11:00 after, shown could be either, so the loop repeats.
            after = UtcMinute();
        } while (before != after);
        EXPECT_EQ(shown, before) << tz;
    }
}
#endif

}  // namespace
}  // namespace kri

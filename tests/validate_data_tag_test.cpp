// kriValidateData through the loaded module: a table of values per type and format, then
// display, failureURL, the missing data, a pattern that does not compile and long values.
// Checks against today's date (spans) need a frozen clock and are tested beside the tag.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"

namespace kri {
namespace {

using namespace std::string_literals;
using test::FakeHost;
using test::LoadedModule;

// What the tag writes in place of a rejected value, unless display is off or a failure URL takes
// over.
const std::string kInvalid = "invalid data";

// Initialises the module with host, as a host does first, then serves the tag with params.
std::uint32_t Serve(FakeHost& host, const FakeHost::Pairs& params) {
    const LoadedModule module;
    host.Tag("kriValidateData");
    for (const auto& [name, value] : params) host.Param(name, value);
    // Both requests come from the same host. The result of the initialisation is not looked at; a
    // failure there shows up through what the tag then returns or writes.
    KRIRequest start = host.Request(code::kInitialize), request = host.Request(code::kTag);
    module(start);
    return module(request);
}

// The name is printed when a check fails. The output is compared in full, so an accepted value has
// to come back byte for byte.
struct Case {
    const char* name;
    FakeHost::Pairs params;
    std::string output;
};

// Each case is served on its own host; every one succeeds without an error report.
void ExpectOutputs(const Case* cases, std::size_t count) {
    // A new host for each case keeps output and error reports from running into the next one. The
    // checks do not stop the loop, so one failing case does not hide those after it. A rejected
    // value also has to return kOk, since rejecting is a normal result and not an error of the
    // tag.
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        FakeHost host;
        EXPECT_EQ(Serve(host, c.params), code::kOk) << c.name;
        EXPECT_EQ(host.Output(), c.output) << c.name;
        EXPECT_TRUE(host.Errors().empty()) << c.name;
    }
}

// Takes the count from the array itself, so adding a case to a table needs no other change. The
// call inside passes two arguments and therefore picks the overload above, not this one again.
template <std::size_t N>
void ExpectOutputs(const Case (&cases)[N]) {
    ExpectOutputs(cases, N);
}

// An integer is digits alone: a sign, a point or a blank rejects it. Bounds are inclusive and are
// read more loosely than the data: "abc" counts as 0, so 5 is above it and 0 is within, "1e3" is
// 1000, so 1001 is above it, and an empty bound does not limit at all.
TEST(ValidateDataTag, Integers) {
    // A double ends near 1.8e308, a number of 309 digits, so 400 nines would convert to infinity.
    // The value must still come out above 1.7e308 and below the infinite bound 1e999, and two
    // cases at the end of the table check both.
    const std::string big(400, '9');
    // The large values catch comparisons that lose digits. 4294967297 is 2^32 + 1 and would be 1
    // if cut to 32 bits, which passes a bound of 10. 18446744073709551617 is 2^64 + 1; as a double
    // it rounds to 2^64 and would look equal to its bound instead of above it.
    const Case cases[] = {
        {"digits", {{"data", "123"}, {"type", "integer"}}, "123"},
        {"above the upper bound",
         {{"data", "123"}, {"type", "integer"}, {"upperBound", "100"}},
         kInvalid},
        {"bounds are inclusive",
         {{"data", "100"}, {"type", "integer"}, {"lowerBound", "100"}, {"upperBound", "100"}},
         "100"},
        {"below the lower bound",
         {{"data", "99"}, {"type", "integer"}, {"lowerBound", "100"}},
         kInvalid},
        {"minus sign", {{"data", "-5"}, {"type", "integer"}}, kInvalid},
        {"plus sign", {{"data", "+5"}, {"type", "integer"}}, kInvalid},
        {"point", {{"data", "1.0"}, {"type", "integer"}}, kInvalid},
        {"blank", {{"data", "1 2"}, {"type", "integer"}}, kInvalid},
        {"type in capitals", {{"data", "7"}, {"type", "INTEGER"}}, "7"},
        {"beyond 32 bits is above a small bound",
         {{"data", "4294967297"}, {"type", "integer"}, {"upperBound", "10"}},
         kInvalid},
        {"negative lower bound", {{"data", "12"}, {"type", "integer"}, {"lowerBound", "-1"}}, "12"},
        {"negative upper bound",
         {{"data", "0"}, {"type", "integer"}, {"upperBound", "-1"}},
         kInvalid},
        {"largest 32-bit bound",
         {{"data", "4294967295"}, {"type", "integer"}, {"upperBound", "4294967295"}},
         "4294967295"},
        {"one above 64 bits",
         {{"data", "18446744073709551617"},
          {"type", "integer"},
          {"upperBound", "18446744073709551616"}},
         kInvalid},
        {"exactly 64 bits",
         {{"data", "18446744073709551616"},
          {"type", "integer"},
          {"upperBound", "18446744073709551616"}},
         "18446744073709551616"},
        {"leading zeros",
         {{"data", "0000000000000000000000007"}, {"type", "integer"}, {"upperBound", "7"}},
         "0000000000000000000000007"},
        {"bound without a number is 0",
         {{"data", "5"}, {"type", "integer"}, {"upperBound", "abc"}},
         kInvalid},
        {"zero within a bound of 0",
         {{"data", "0"}, {"type", "integer"}, {"upperBound", "abc"}},
         "0"},
        {"fractional bound is truncated",
         {{"data", "10"}, {"type", "integer"}, {"upperBound", "10.9"}},
         "10"},
        {"bound with exponent",
         {{"data", "1001"}, {"type", "integer"}, {"upperBound", "1e3"}},
         kInvalid},
        {"empty bound is no bound",
         {{"data", "999"}, {"type", "integer"}, {"upperBound", ""}},
         "999"},
        {"400 digits above the largest real",
         {{"data", big}, {"type", "integer"}, {"upperBound", "1.7e308"}},
         kInvalid},
        {"400 digits below an infinite bound",
         {{"data", big}, {"type", "integer"}, {"lowerBound", "1e999"}},
         kInvalid},
    };
    // Bounds compare the number, but the output keeps the text: the value with leading zeros
    // equals its bound of 7 and is written with all its zeros.
    ExpectOutputs(cases);
}

// A real is digits with at most one point, and neither side of the point needs a digit: "12." and
// even "." pass. A sign or an exponent rejects the value, although the bounds of the integer cases
// may have both.
TEST(ValidateDataTag, Reals) {
    const Case cases[] = {
        {"within the upper bound",
         {{"data", "100"}, {"type", "real"}, {"upperBound", "150"}},
         "100"},
        {"above the upper bound",
         {{"data", "100"}, {"type", "real"}, {"upperBound", "50"}},
         kInvalid},
        {"trailing zeros dropped, value written as given",
         {{"data", "1.500"}, {"type", "real"}, {"upperBound", "1.5"}},
         "1.500"},
        {"below the lower bound",
         {{"data", "1.500"}, {"type", "real"}, {"lowerBound", "1.6"}},
         kInvalid},
        {"two points", {{"data", "1.2.3"}, {"type", "real"}}, kInvalid},
        {"sign", {{"data", "-1.5"}, {"type", "real"}}, kInvalid},
        {"exponent", {{"data", "1e5"}, {"type", "real"}}, kInvalid},
        {"lone point", {{"data", "."}, {"type", "Real"}}, "."},
        {"trailing point", {{"data", "12."}, {"type", "real"}}, "12."},
        {"zero with zeros", {{"data", "0.000"}, {"type", "real"}, {"upperBound", "0"}}, "0.000"},
    };
    // Trailing zeros must not count in the comparison: 1.500 is within 1.5, and 0.000 is within 0.
    // Both are still written as they were given.
    ExpectOutputs(cases);
}

// Without dateFormat the order is month, day, year, so 31-12-2001 fails on month 31. Without a
// delimiter the cases use a hyphen, a slash or a point; a given delimiter replaces that choice, so
// slashes fail when it is a hyphen. The leap years follow the Gregorian rule: 2000 is divisible by
// 400 and has a 29 February, 1900 is divisible by 100 but not by 400 and has none.
TEST(ValidateDataTag, Dates) {
    // Some rows fix lenient behaviour that a stricter parser would change: a month of "2.5" and a
    // blank before the month both pass.
    const Case cases[] = {
        {"month first by default", {{"data", "12-31-2001"}, {"type", "date"}}, "12-31-2001"},
        {"day first without the layout", {{"data", "31-12-2001"}, {"type", "date"}}, kInvalid},
        {"day first with the layout",
         {{"data", "31-12-2001"}, {"type", "date"}, {"dateFormat", "dd-mm-yyyy"}},
         "31-12-2001"},
        {"no leap day in 2001", {{"data", "02/29/2001"}, {"type", "date"}}, kInvalid},
        {"leap day in 2000", {{"data", "02/29/2000"}, {"type", "date"}}, "02/29/2000"},
        {"no leap day in 1900", {{"data", "02/29/1900"}, {"type", "date"}}, kInvalid},
        {"April has 30 days", {{"data", "04-31-2001"}, {"type", "date"}}, kInvalid},
        {"year below 1000", {{"data", "1.1.999"}, {"type", "date"}}, kInvalid},
        {"two fields", {{"data", "12-31"}, {"type", "date"}}, kInvalid},
        {"four fields", {{"data", "12-31-2001-1"}, {"type", "date"}}, kInvalid},
        {"month 13", {{"data", "13-01-2001"}, {"type", "date"}}, kInvalid},
        {"no separator", {{"data", "12312001"}, {"type", "date"}}, kInvalid},
        {"fractional month", {{"data", "2.5-10-2001"}, {"type", "date"}}, "2.5-10-2001"},
        {"leading blank in a field", {{"data", " 4-30-2001"}, {"type", "date"}}, " 4-30-2001"},
        {"given delimiter",
         {{"data", "12 31 2001"}, {"type", "date"}, {"delimiter", " "}},
         "12 31 2001"},
        {"given delimiter absent",
         {{"data", "12/31/2001"}, {"type", "date"}, {"delimiter", "-"}},
         kInvalid},
        {"within the upper bound",
         {{"data", "12-31-2001"}, {"type", "date"}, {"upperBound", "12-31-2001"}},
         "12-31-2001"},
        {"above the upper bound",
         {{"data", "12-31-2001"}, {"type", "date"}, {"upperBound", "12-30-2001"}},
         kInvalid},
        {"below the lower bound",
         {{"data", "12-31-2001"}, {"type", "date"}, {"lowerBound", "01-01-2002"}},
         kInvalid},
        {"bound that is no date",
         {{"data", "12-31-2001"}, {"type", "date"}, {"lowerBound", "soon"}},
         kInvalid},
        {"bound in the day-first layout",
         {{"data", "31.12.2001"},
          {"type", "date"},
          {"dateFormat", "DD-MM-YYYY"},
          {"upperBound", "1.1.2002"}},
         "31.12.2001"},
    };
    // A bound that cannot be read as a date rejects the value instead of being ignored, unlike a
    // number bound without digits, which counts as 0. In the last case the layout is given in
    // capitals and with hyphens while the dates use points, so it sets the order of the fields and
    // not their separator.
    ExpectOutputs(cases);
}

TEST(ValidateDataTag, Urls) {
    // The cases give a format and no type. An accepted URL is expected back unchanged, with its
    // ampersands not escaped again.
    const auto url = [](const char* name, const char* data, bool valid) {
        return Case{name, {{"data", data}, {"format", "url"}}, valid ? data : kInvalid};
    };
    // Script and data schemes must be recognised as a browser would read them: in any case, behind
    // a control byte, split by a tab, or with characters written as references. &#106; and &#x6A;
    // are both the letter j. The neighbouring rows keep the rule from reaching too far:
    // database.example.com only starts like data:, and a named colon later in an http URL is
    // accepted.
    const Case cases[] = {
        url("dotted host and slash", "http://www.example.com/", true),
        url("host without the slash", "http://www.example.com", false),
        url("host without a dot", "http://localhost/", false),
        url("scheme in capitals", "HTTPS://Example.com/a", true),
        url("ftp", "ftp://ftp.example.com/pub", true),
        url("file", "file://server.example/x", true),
        url("nntp", "nntp://news.example.com/", true),
        url("no scheme", "www.example.com", true),
        url("other scheme", "gopher:x", true),
        url("mail", "mailto:someone@example.com", true),
        url("mail without at", "mailto:example.com", false),
        url("mail with two at", "mailto:a@b@example.com", false),
        url("mail without a dot after the at", "mailto:a.b@example", false),
        url("news", "news:comp.lang.c", true),
        url("news without a dot", "news:comp", false),
        url("space", "http://www.example.com/a b", false),
        url("apostrophe", "http://www.example.com/'", false),
        url("angle bracket", "x<y", false),
        url("percent", "a%20b", false),
        url("script scheme", "javascript:alert(1)", false),
        url("script scheme in mixed case", "JavaScript:alert(1)", false),
        url("script scheme after a control byte", "\x01javascript:alert(1)", false),
        url("script scheme broken by a tab", "java\tscript:alert(1)", false),
        url("vbscript", "vbscript:msgbox(1)", false),
        url("data scheme", "data:text/html,hello", false),
        url("data without a colon", "database.example.com", true),
        url("script scheme with a named colon", "javascript&colon;alert(1)", false),
        url("script scheme broken by a named tab", "java&Tab;script:alert(1)", false),
        url("script scheme broken by a named line feed", "java&NewLine;script:alert(1)", false),
        url("data scheme with a named colon", "data&colon;text/html,x", false),
        url("script scheme with a decimal letter", "&#106;avascript:alert(1)", false),
        url("script scheme with a hexadecimal letter", "&#x6A;avascript:alert(1)", false),
        url("double quote that leaves the attribute", "http://a.b/\"onmouseover=\"alert(1)", false),
        url("query with ampersands", "http://a.b/?a=1&b=2", true),
        url("query with an escaped ampersand", "http://a.b/?a=1&amp;b=2", true),
        url("query without a scheme", "www.example.com/find?q=x&page=2", true),
        url("named colon in a plain URL", "http://a.b/x&colon;y", true),
        {"format in the wrong case", {{"data", "http://x"}, {"format", "URL"}}, "http://x"},
    };
    ExpectOutputs(cases);
}

// The rule is one at sign with a dot somewhere after it. Nothing needs to stand before the at sign
// or after the dot, and a dot before the at sign does not count, so some.one@example fails.
TEST(ValidateDataTag, EmailAddresses) {
    const auto mail = [](const char* name, const char* data, bool valid) {
        return Case{name,
                    {{"data", data}, {"type", "string"}, {"format", "emailAddress"}},
                    valid ? data : kInvalid};
    };
    const Case cases[] = {
        mail("address", "someone@example.com", true),
        mail("empty local part", "@example.com", true),
        mail("dot last", "someone@example.", true),
        mail("no dot after the at", "some.one@example", false),
        mail("two at", "a@b@example.com", false),
        mail("no at", "example.com", false),
    };
    ExpectOutputs(cases);
}

// The pattern has to cover the whole value, so a letter before or after the digits rejects it. An
// empty pattern and an absent one both reject the value, without an error report.
TEST(ValidateDataTag, Patterns) {
    const auto pattern = [](const char* name, const char* data, const char* regex, bool valid) {
        return Case{name,
                    {{"data", data}, {"format", "regularExpression"}, {"regularExpression", regex}},
                    valid ? data : kInvalid};
    };
    // Several results differ from common regex engines and are fixed here on purpose of the
    // comparison. For abc, (a|ab)c takes the branch a, finds b where c must stand and does not go
    // back to try ab. ^(ab)+$ rejects abab, and \w also matches the space in "John Smith".
    const Case cases[] = {
        pattern("digits", "123", "[0-9]+", true),
        pattern("trailing letter", "123a", "[0-9]+", false),
        pattern("leading letter", "a123", "[0-9]+", false),
        pattern("empty pattern", "abc", "", false),
        pattern("pattern that matches nothing", "abab", "^(ab)+$", false),
        pattern("alternation not retried", "abc", "(a|ab)c", false),
        pattern("word shorthand with the space", "John Smith", "\\w+", true),
        {"absent pattern", {{"data", "123"}, {"format", "regularExpression"}}, kInvalid},
    };
    ExpectOutputs(cases);
}

// Without type and format, data that is not empty passes as it is, markup included. Unknown names
// are treated in two ways: an unknown type rejects the value, an unknown format is ignored.
TEST(ValidateDataTag, TypesAndDefaults) {
    // The s suffix keeps the NUL and the b after it; a plain literal would end at the NUL, and the
    // case would test just "a".
    const Case cases[] = {
        {"data alone", {{"data", "<b>any</b> value"}}, "<b>any</b> value"},
        {"empty data", {{"data", ""}}, kInvalid},
        {"empty data of a type", {{"data", ""}, {"type", "real"}}, kInvalid},
        {"unknown type", {{"data", "12"}, {"type", "number"}}, kInvalid},
        {"string type in capitals", {{"data", "x"}, {"type", "STRING"}}, "x"},
        {"unknown format", {{"data", "x"}, {"format", "phone"}}, "x"},
        {"NUL in the value", {{"data", "a\0b"s}}, "a\0b"s},
        {"display false, valid", {{"data", "12"}, {"type", "integer"}, {"display", "false"}}, ""},
        {"display false, invalid", {{"data", "x"}, {"type", "integer"}, {"display", "no"}}, ""},
        {"display yes", {{"data", "x"}, {"type", "integer"}, {"display", "yes"}}, kInvalid},
    };
    // With display off, a valid and an invalid value look the same from outside: empty output and
    // kOk. Both "false" and "no" turn it off.
    ExpectOutputs(cases);
}

// A failure URL replaces the notice: the rejected value gives a 302 to that URL and the output
// "<kriStop>", even with display off. An empty failure URL counts as none, so the notice is back.
// The table has its own loop because ExpectOutputs does not look at the status or the redirect.
TEST(ValidateDataTag, FailureUrlRedirectsAndStopsThePage) {
    struct RedirectCase {
        const char* name;
        FakeHost::Pairs params;
        bool redirects;
        std::string output;
    };
    const RedirectCase cases[] = {
        {"invalid",
         {{"data", "x"}, {"type", "integer"}, {"failureURL", "/again.html"}},
         true,
         "<kriStop>"},
        {"invalid without display",
         {{"data", "x"}, {"type", "integer"}, {"failureURL", "/again.html"}, {"display", "false"}},
         true,
         "<kriStop>"},
        {"valid", {{"data", "5"}, {"type", "integer"}, {"failureURL", "/again.html"}}, false, "5"},
        {"empty failure URL",
         {{"data", "x"}, {"type", "integer"}, {"failureURL", ""}},
         false,
         kInvalid},
    };
    for (const RedirectCase& c : cases) {
        FakeHost host;
        EXPECT_EQ(Serve(host, c.params), code::kOk) << c.name;
        EXPECT_EQ(host.Output(), c.output) << c.name;
        if (c.redirects) {
            EXPECT_EQ(host.Status(), std::make_pair("302"s, ""s)) << c.name;
            EXPECT_EQ(host.Redirect(), "/again.html") << c.name;
        } else {
            // Not set at all, rather than set to some success status: without a redirect the tag
            // leaves the response's status alone.
            EXPECT_FALSE(host.Status().has_value()) << c.name;
            EXPECT_FALSE(host.Redirect().has_value()) << c.name;
        }
    }
}

// Absent data is not the same as empty data. Empty data is a rejected value with kOk and the
// notice; absent data is a mistake in the page, with an error code, one report and no output.
TEST(ValidateDataTag, MissingDataIsReportedAndWritesNothing) {
    FakeHost host;
    EXPECT_EQ(Serve(host, {{"type", "integer"}}), code::kMissingRequiredParameter);
    EXPECT_EQ(host.Output(), "");
    EXPECT_EQ(host.Errors().size(), 1u);
}

// The value fails as any invalid value does, and the page's author still learns why.
TEST(ValidateDataTag, PatternThatDoesNotCompileIsReportedAndFailsTheValue) {
    // Each case adds its extra parameters to the same broken pattern, so what differs is where the
    // failure shows: as the notice, as nothing or as the redirect.
    struct BrokenCase {
        const char* name;
        FakeHost::Pairs extra;
        std::string output;
        bool redirects;
    };
    const BrokenCase cases[] = {
        {"notice", {}, kInvalid, false},
        {"nothing without display", {{"display", "false"}}, "", false},
        {"failure URL", {{"failureURL", "/again.html"}}, "<kriStop>", true},
    };
    // The whole list is compared, so a second report for the same pattern would fail the test too.
    const FakeHost::Pairs expected = {
        {"The compilation of the regular expression failed.",
         "Carefully check the syntax of the regular expression for misplaced symbols."}};
    for (const BrokenCase& c : cases) {
        FakeHost host;
        // The parentheses of ((a)) are balanced, yet the module is expected to refuse it. Patterns
        // with a single group, such as (a|ab)c, are served without a report in the cases above.
        FakeHost::Pairs params = {
            {"data", "abc"}, {"format", "regularExpression"}, {"regularExpression", "((a))"}};
        params.insert(params.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Serve(host, params), code::kOk) << c.name;
        EXPECT_EQ(host.Output(), c.output) << c.name;
        // The report must be there in all three cases, also when display is off and the page
        // itself shows nothing.
        EXPECT_EQ(host.Errors(), expected) << c.name;
        EXPECT_EQ(host.Redirect().has_value(), c.redirects) << c.name;
    }
}

// Accepted values are compared over their full length, so a cut at a buffer's end would show up as
// a mismatch.
TEST(ValidateDataTag, LongValues) {
    // 1 << 20 is 1048576 digits.
    const std::string longer(5000, '7'), mebibyte(1 << 20, '7');
    // [0-9]{1,16} can cover just 16 of the 1048576 digits, so the value is rejected. In
    // ([0-9]*x|[0-9])+ the first branch can run over all remaining digits in search of an x before
    // the second takes one digit. Repeated at each digit, that is about 2^39 steps, so a plain
    // matcher would seem to hang here; the test sets no time limit of its own.
    const Case cases[] = {
        {"longer than the first buffer", {{"data", longer}, {"type", "integer"}}, longer},
        {"a mebibyte of digits",
         {{"data", mebibyte}, {"format", "regularExpression"}, {"regularExpression", "[0-9]+"}},
         mebibyte},
        {"a mebibyte against a bounded pattern",
         {{"data", mebibyte},
          {"format", "regularExpression"},
          {"regularExpression", "[0-9]{1,16}"}},
         kInvalid},
        {"a mebibyte against an alternation",
         {{"data", mebibyte},
          {"format", "regularExpression"},
          {"regularExpression", "([0-9]*x|[0-9])+"}},
         mebibyte},
    };
    ExpectOutputs(cases);
}

}  // namespace
}  // namespace kri

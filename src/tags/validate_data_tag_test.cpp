// kriValidateData's spans, which compare a date with today: served through the module's
// entry point linked into this test, so that the test can freeze the module's clock.
// Every other check is tested through the loaded module (tests/validate_data_tag_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "datetime/frozen_server_clock.h"
#include "host/four_char_code.h"
#include "host/request.h"
#include "support/fake_host.h"

namespace kri {
namespace {

using test::FakeHost;

// Serves one date validation on a host of its own and returns what the tag wrote. The module is
// initialised before the tag request, and a validation that fails still has to return kOk.
std::string Validate(const FakeHost::Pairs& params) {
    FakeHost host;
    host.Tag("kriValidateData").Param("type", "date");
    for (const auto& [name, value] : params) host.Param(name, value);
    KRIRequest start = host.Request(code::kInitialize), request = host.Request(code::kTag);
    ProcessKRIRequest(&start);
    EXPECT_EQ(ProcessKRIRequest(&request), code::kOk);
    return host.Output();
}

TEST(ValidateDataSpans, CountDaysFromToday) {
    // Stays in scope for the whole test, so each case sees the same today, the last day of a year;
    // tomorrow therefore also changes month and year.
    const FrozenServerClock clock(LocalAt(2001, 12, 31, 10, 30, 0), 300);
    struct Case {
        const char* name;
        FakeHost::Pairs params;
        bool valid;
    };
    // Today passes spans of 0 although the clock stands at 10:30, so the time of day does not
    // count against it. A span of 1.5 admits yesterday, one day back, and refuses 12-29, two days
    // back.
    const Case cases[] = {
        {"today within spans of 0",
         {{"data", "12-31-2001"}, {"lowerSpan", "0"}, {"upperSpan", "0"}},
         true},
        {"yesterday outside spans of 0",
         {{"data", "12-30-2001"}, {"lowerSpan", "0"}, {"upperSpan", "0"}},
         false},
        {"tomorrow outside spans of 0",
         {{"data", "01-01-2002"}, {"lowerSpan", "0"}, {"upperSpan", "0"}},
         false},
        {"tomorrow within one day", {{"data", "01-01-2002"}, {"upperSpan", "1"}}, true},
        {"two days ahead outside one day", {{"data", "01-02-2002"}, {"upperSpan", "1"}}, false},
        {"yesterday within a day and a half", {{"data", "12-30-2001"}, {"lowerSpan", "1.5"}}, true},
        {"two days back outside a day and a half",
         {{"data", "12-29-2001"}, {"lowerSpan", "1.5"}},
         false},
        {"span without a number is 0", {{"data", "01-01-2002"}, {"upperSpan", "soon"}}, false},
        {"a lower span alone leaves the future open",
         {{"data", "12-31-2099"}, {"lowerSpan", "0"}},
         true},
        {"an upper span alone leaves the past open",
         {{"data", "01-01-1000"}, {"upperSpan", "0"}},
         true},
        {"spans and bounds together",
         {{"data", "12-31-2001"}, {"upperSpan", "9"}, {"upperBound", "12-30-2001"}},
         false},
    };
    for (const Case& c : cases) {
        // The "data" pair must come first in each row, since the expected output is taken from it.
        const std::string data = c.params.front().second;
        // A valid date is expected back unchanged, byte for byte.
        EXPECT_EQ(Validate(c.params), c.valid ? data : "invalid data") << c.name;
    }
}

}  // namespace
}  // namespace kri

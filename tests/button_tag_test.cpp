// kriButton through the loaded module: the submit and image buttons, defaults, parameter
// and tag names in any case, values written as given, long values, the disabled tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"

namespace kri {
namespace {

using namespace std::string_literals;
using test::Call;
using test::FakeHost;
using test::LoadedModule;

// Initialises the module with host, as a host does first, then serves host's tag.
std::uint32_t ServeButton(FakeHost& host) {
    // The module is a local of this helper, so each call works through its own LoadedModule. Both
    // requests come from the same host, so its call record also holds the registration calls; the
    // tests therefore pick calls by code instead of counting them all.
    const LoadedModule module;
    KRIRequest start = host.Request(code::kInitialize), request = host.Request(code::kTag);
    module(start);
    return module(request);
}

// Joins the texts as they are, with no escaping. std::string keeps an embedded NUL, so the
// expected text of the NUL case is compared in full length.
std::string Submit(const std::string& name, const std::string& value) {
    return "<input type=\"submit\" name=\"" + name + "\" value=\"" + value + "\">";
}

// Runs each row on a fresh host, since output, errors and calls accumulate in a host and would mix
// between rows.
TEST(ButtonTag, Outputs) {
    struct Case {
        const char* name;
        std::string tag;
        FakeHost::Pairs params;
        std::string expected;
    };
    // Lengths chosen to exceed the buffer the module offers first; the next test shows a 100-byte
    // value being refused once for that reason.
    const std::string longName(100, 'n'), longLocation(300, 'i');
    const Case cases[] = {
        {"no parameters", "kriButton", {}, Submit("Submit", "Submit")},
        {"name and value",
         "kriButton",
         {{"name", "go"}, {"value", "Go on"}},
         Submit("go", "Go on")},
        {"empty image location", "kriButton", {{"imageLocation", ""}}, Submit("Submit", "Submit")},
        {"image button",
         "kriButton",
         {{"name", "b"}, {"imageLocation", "/img/go.gif"}},
         "<input type=\"image\" name=\"b\" value=\"Submit\" src=\"/img/go.gif\" border=\"0\">"},
        {"values unescaped",
         "kriButton",
         {{"value", "say \"hi\" <b>&amp;</b>"}},
         Submit("Submit", "say \"hi\" <b>&amp;</b>")},
        {"parameter names in any case",
         "kriButton",
         {{"NAME", "n"}, {"Value", "v"}, {"IMAGElocation", "p"}},
         "<input type=\"image\" name=\"n\" value=\"v\" src=\"p\" border=\"0\">"},
        {"first occurrence only",
         "kriButton",
         {{"name", "first"}, {"name", "second"}},
         Submit("first", "Submit")},
        {"tag name in capitals", "KRIBUTTON", {}, Submit("Submit", "Submit")},
        {"tag name in lower case", "kributton", {{"value", "x"}}, Submit("Submit", "x")},
        {"NUL inside a value", "kriButton", {{"value", "a\0b"s}}, Submit("Submit", "a\0b"s)},
        {"values longer than the first buffer",
         "kriButton",
         {{"name", longName}, {"imageLocation", longLocation}},
         "<input type=\"image\" name=\"" + longName + "\" value=\"Submit\" src=\"" + longLocation +
             "\" border=\"0\">"},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Tag(c.tag);
        for (const auto& [name, value] : c.params) host.Param(name, value);
        EXPECT_EQ(ServeButton(host), code::kOk) << c.name;
        EXPECT_EQ(host.Output(), c.expected) << c.name;
        // Output() joins the texts of successive writes, so only the call count shows that the
        // button leaves in one piece.
        EXPECT_EQ(host.CallsOf(code::kWriteOutput).size(), 1u) << c.name;
        EXPECT_TRUE(host.Errors().empty()) << c.name;
    }
}

// Follows the two-step protocol for long texts: the host refuses the first buffer and names the
// size it needs, and the module repeats the call with exactly that capacity.
TEST(ButtonTag, LongValueIsAskedTwiceWithTheCapacityTheHostNames) {
    FakeHost host;
    host.Tag("kriButton").Param("value", std::string(100, 'v'));
    ServeButton(host);
    std::vector<Call> valueCalls;
    // All parameters are read through the same code, so the calls are told apart by the name sent
    // as their first text.
    for (const Call& call : host.CallsOf(code::kGetTagParameter))
        if (call.texts.at(0) == "value") valueCalls.push_back(call);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(valueCalls.size(), 2u);
    EXPECT_EQ(valueCalls[0].result, code::kBufferTooSmall);
    // The capacity is 100 for a 100-byte value: the size the host names leaves no room for a NUL.
    EXPECT_EQ(valueCalls[1].capacities, std::vector<std::uint32_t>{100});
    EXPECT_EQ(valueCalls[1].result, code::kOk);
}

// The preference is looked up under the tag name as the host spells it, and both key and value are
// compared by exact case. With the tag KRIBUTTON and "no" stored under kriButton, the lookup
// misses and the button is written.
TEST(ButtonTag, OnlyAnExactNoDisablesIt) {
    struct Case {
        const char* name;
        std::string tag, preferenceKey, preference;
        bool runs;
    };
    const Case cases[] = {
        {"no", "kriButton", "kriButton", "no", false},
        {"No", "kriButton", "kriButton", "No", true},
        {"NO", "kriButton", "kriButton", "NO", true},
        {"yes", "kriButton", "kriButton", "yes", true},
        {"key as the host names the tag", "KRIBUTTON", "KRIBUTTON", "no", false},
        {"key of another spelling", "KRIBUTTON", "kriButton", "no", true},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Tag(c.tag).Preference(c.preferenceKey, c.preference);
        EXPECT_EQ(ServeButton(host), code::kOk) << c.name;
        EXPECT_EQ(host.Output(), c.runs ? Submit("Submit", "Submit") : "") << c.name;
        // A disabled tag must stop before it reads a parameter, so the preference check has to
        // come first. For a row that runs, the same line demands at least one parameter call.
        EXPECT_EQ(host.CallsOf(code::kGetTagParameter).empty(), !c.runs) << c.name;
    }
}

}  // namespace
}  // namespace kri

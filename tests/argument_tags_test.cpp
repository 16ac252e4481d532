// kriPathArgument and kriPostArgument through the loaded module. Every case runs for both
// tags; the other kind of argument is scripted with decoys, so a tag that asks the wrong
// host service shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"

namespace kri {
namespace {

using namespace std::string_literals;
using test::FakeHost;
using test::LoadedModule;

// One of the two tags: its name, the services it must ask and how its arguments are
// scripted, and how those of the other tag are.
struct ArgumentTag {
    // Also the name under which the tag's preference is stored in the last test.
    const char* name;
    // Codes of the host calls: byName fetches occurrences of one named argument, atPosition walks
    // through all arguments for the listing modes.
    std::uint32_t byName, atPosition;
    // Pointers to FakeHost's scripting methods, so that one table of cases can fill either kind of
    // argument.
    FakeHost& (FakeHost::*own)(std::string, std::string);
    FakeHost& (FakeHost::*other)(std::string, std::string);
};
// The two rows mirror each other: what is own to one tag is other to the next.
const ArgumentTag kTags[] = {
    {"kriPathArgument", code::kGetPathArgument, code::kGetPathArgumentAt, &FakeHost::PathArg,
     &FakeHost::PostArg},
    {"kriPostArgument", code::kGetPostArgument, code::kGetPostArgumentAt, &FakeHost::PostArg,
     &FakeHost::PathArg},
};

// Scripts tag with params and arguments, and decoys among the other tag's arguments.
void Script(FakeHost& host, const ArgumentTag& tag, const std::string& tagName,
            const FakeHost::Pairs& params, const FakeHost::Pairs& arguments) {
    // The name comes separately from tag.name so that a test can write it in another case. The
    // decoys are named a and x, like arguments the cases ask for, so a tag that reads the other
    // kind would write "decoy" instead of the expected text. They are there even when a case has
    // no arguments of its own.
    host.Tag(tagName);
    for (const auto& [name, value] : params) host.Param(name, value);
    for (const auto& [name, value] : arguments) (host.*tag.own)(name, value);
    (host.*tag.other)("a", "decoy");
    (host.*tag.other)("x", "decoy");
}

// Initialises the module with host, as a host does first, then serves host's tag.
std::uint32_t ServeArgumentTag(FakeHost& host) {
    // The module stays loaded for both requests, up to the return. All parameters, arguments and
    // preferences must be scripted before this function is called; only the result of the tag
    // request is handed back.
    const LoadedModule module;
    KRIRequest start = host.Request(code::kInitialize), request = host.Request(code::kTag);
    module(start);
    return module(request);
}

TEST(ArgumentTags, Outputs) {
    struct Case {
        const char* name;
        FakeHost::Pairs params, arguments;
        // A std::string, since some expected outputs hold NUL bytes that would cut a C string
        // short.
        std::string expected;
        // Rows that leave this out expect success. The two that set it have neither a name nor a
        // mode with text in it, and there even a given defaultValue is not written.
        std::uint32_t result = code::kOk;
    };
    const FakeHost::Pairs ab = {{"a", "1"}, {"b", "2"}};
    // Together these give an output of 148 bytes: 40 and 100 for the long pair, 2 for its ": ", 2
    // for the line break and 4 for "b: 2".
    const std::string longName(40, 'N'), longValue(100, 'V');
    // Without a delimiter parameter, names and values are joined by a comma and pairs by CR LF; an
    // empty delimiter joins them directly. A decimal escape keeps its low byte: "\\299" is 299 -
    // 256 = 43, a '+'. A delimiter is written only once there is output before it, so the values
    // "", "y", "", "z" give "y,,z": the first empty one leaves no trace, the third does. Pairs
    // carry their ": " even when name and value are empty, so there the first item already counts
    // as output.
    const Case cases[] = {
        {"all names", {{"mode", "returnAllNames"}}, ab, "a,b"},
        {"all values", {{"mode", "returnAllValues"}}, ab, "1,2"},
        {"all pairs", {{"mode", "returnAll"}}, ab, "a: 1\r\nb: 2"},
        {"mode in capitals", {{"mode", "RETURNALL"}}, ab, "a: 1\r\nb: 2"},
        {"mode in mixed case", {{"mode", "ReturnAllNAMES"}}, ab, "a,b"},
        {"tab escape", {{"mode", "returnAllNames"}, {"delimiter", "\\t"}}, ab, "a\tb"},
        {"line feed escape", {{"mode", "returnAll"}, {"delimiter", "\\n"}}, ab, "a: 1\nb: 2"},
        {"decimal escape", {{"mode", "returnAllValues"}, {"delimiter", "\\059"}}, ab, "1;2"},
        {"decimal escape of NUL",
         {{"mode", "returnAllNames"}, {"delimiter", "\\000"}},
         ab,
         "a\0b"s},
        {"decimal escape above 255 wraps",
         {{"mode", "returnAllNames"}, {"delimiter", "\\299"}},
         ab,
         "a+b"},
        {"first digit above 2 stays",
         {{"mode", "returnAllNames"}, {"delimiter", "\\300"}},
         ab,
         "a\\300b"},
        {"unterminated decimal escape",
         {{"mode", "returnAllNames"}, {"delimiter", "<\\05"}},
         ab,
         "a<\\05b"},
        {"escaped backslash", {{"mode", "returnAllNames"}, {"delimiter", "\\\\n"}}, ab, "a\\nb"},
        {"backslash as the last byte",
         {{"mode", "returnAllNames"}, {"delimiter", "-\\"}},
         ab,
         "a-\\b"},
        {"empty delimiter", {{"mode", "returnAllNames"}, {"delimiter", ""}}, ab, "ab"},
        {"delimiter longer than the first buffer",
         {{"mode", "returnAllNames"}, {"delimiter", std::string(40, '=')}},
         ab,
         "a" + std::string(40, '=') + "b"},
        {"repeated occurrences", {{"name", "x"}}, {{"x", "1"}, {"y", "9"}, {"x", "2"}}, "1,2"},
        {"occurrences with a delimiter",
         {{"name", "x"}, {"delimiter", " | "}},
         {{"x", "1"}, {"x", "2"}},
         "1 | 2"},
        {"empty value gives the default",
         {{"name", "x"}, {"defaultValue", "none"}},
         {{"x", ""}},
         "none"},
        {"absent argument gives the default",
         {{"name", "q"}, {"defaultValue", "none"}},
         ab,
         "none"},
        {"absent argument without default", {{"name", "q"}}, ab, ""},
        {"no delimiter for leading empty values",
         {{"mode", "returnAllValues"}},
         {{"a", ""}, {"b", "y"}, {"c", ""}, {"d", "z"}},
         "y,,z"},
        {"no delimiter for a leading empty name",
         {{"mode", "returnAllNames"}},
         {{"", "1"}, {"b", "2"}},
         "b"},
        {"no delimiter for a leading empty occurrence",
         {{"name", "x"}},
         {{"x", ""}, {"x", "2"}, {"x", ""}},
         "2,"},
        {"pairs of empty items still show",
         {{"mode", "returnAll"}, {"delimiter", ";"}},
         {{"", ""}, {"b", ""}},
         ": ;b: "},
        {"no arguments at all", {{"mode", "returnAll"}}, {}, ""},
        {"unknown mode reads the name", {{"mode", "everything"}, {"name", "b"}}, ab, "2"},
        {"unknown mode without a name gives the default",
         {{"mode", "everything"}, {"defaultValue", "d"}},
         ab,
         "d"},
        {"a listing mode ignores the name",
         {{"mode", "returnAllValues"}, {"name", "a"}},
         ab,
         "1,2"},
        {"neither name nor mode", {{"defaultValue", "d"}}, ab, "", code::kMissingRequiredParameter},
        {"empty mode without a name", {{"mode", ""}}, ab, "", code::kMissingRequiredParameter},
        {"empty name is a name", {{"name", ""}, {"defaultValue", "d"}}, ab, "d"},
        {"first occurrence of each parameter", {{"name", "b"}, {"name", "a"}}, ab, "2"},
        {"parameter names in any case",
         {{"NAME", "x"}, {"DELIMITER", ";"}, {"DefaultValue", "d"}},
         {{"x", "1"}, {"x", "2"}},
         "1;2"},
        {"NUL bytes inside", {{"mode", "returnAll"}}, {{"n\0m"s, "v\0w"s}}, "n\0m: v\0w"s},
        {"long names and values",
         {{"mode", "returnAll"}},
         {{longName, longValue}, {"b", "2"}},
         longName + ": " + longValue + "\r\nb: 2"},
        {"long value by name", {{"name", "x"}}, {{"x", longValue}}, longValue},
    };
    for (const ArgumentTag& tag : kTags) {
        for (const Case& c : cases) {
            // A new host for each case, so that calls and output do not add up across rows.
            FakeHost host;
            Script(host, tag, tag.name, c.params, c.arguments);
            EXPECT_EQ(ServeArgumentTag(host), c.result) << tag.name << ": " << c.name;
            EXPECT_EQ(host.Output(), c.expected) << tag.name << ": " << c.name;
            // The whole result must reach the host in a single write; no write at all is allowed
            // too, as some cases expect empty output.
            EXPECT_LE(host.CallsOf(code::kWriteOutput).size(), 1u) << tag.name << ": " << c.name;
            // Holds for the missing-parameter rows as well: they show in the result code alone,
            // not as a reported error.
            EXPECT_TRUE(host.Errors().empty()) << tag.name << ": " << c.name;
        }
    }
}

// The numbers each call of `code` carried, in call order.
std::vector<std::uint32_t> NumbersOf(const FakeHost& host, std::uint32_t code) {
    // Numbers of successive calls are run together, so a comparison with {0, 1, 2} also fails if
    // one call carries more than one number. Inside this function the parameter hides the
    // namespace code.
    std::vector<std::uint32_t> numbers;
    for (const auto& call : host.CallsOf(code))
        numbers.insert(numbers.end(), call.numbers.begin(), call.numbers.end());
    return numbers;
}

// Pins down which calls are made, which the output alone cannot show.
TEST(ArgumentTags, AskTheHostUntilItHasNoMore) {
    for (const ArgumentTag& tag : kTags) {
        FakeHost byName, all;
        // The same name twice, to make the module count occurrences; the next host has two
        // different names, to make it count positions.
        Script(byName, tag, tag.name, {{"name", "x"}}, {{"x", "1"}, {"x", "2"}});
        Script(all, tag, tag.name, {{"mode", "returnAllNames"}}, {{"x", "1"}, {"y", "2"}});
        ServeArgumentTag(byName);
        ServeArgumentTag(all);
        // Two arguments take three calls: 0 and 1 find one each, and 2 is the call that learns
        // there are no more. The decoys do not add to this, as they belong to the other kind.
        EXPECT_EQ(NumbersOf(byName, tag.byName), (std::vector<std::uint32_t>{0, 1, 2})) << tag.name;
        EXPECT_EQ(NumbersOf(all, tag.atPosition), (std::vector<std::uint32_t>{0, 1, 2}))
            << tag.name;
        // Each way of reading must keep to its own service: no positions when a name is given, no
        // names when listing.
        EXPECT_TRUE(byName.CallsOf(tag.atPosition).empty()) << tag.name;
        EXPECT_TRUE(all.CallsOf(tag.byName).empty()) << tag.name;
    }
}

TEST(ArgumentTags, TagNamesInAnyCaseAndOnlyAnExactNoDisables) {
    struct Case {
        const char* name;
        bool upperCaseTag;
        // The preference is compared exactly: "no" disables the tag, "No" leaves it running.
        const char* preference;  // null: none stored
        bool runs;
    };
    const Case cases[] = {
        {"no preference", false, nullptr, true},
        {"tag name in capitals", true, nullptr, true},
        {"disabled", false, "no", false},
        {"capitalised No", false, "No", true},
    };
    for (const ArgumentTag& tag : kTags) {
        for (const Case& c : cases) {
            std::string tagName = tag.name;
            // The cast matters because toupper is undefined for negative values other than EOF,
            // which a plain char can hold.
            if (c.upperCaseTag)
                for (char& ch : tagName) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            FakeHost host;
            Script(host, tag, tagName, {{"mode", "returnAllValues"}}, {{"a", "1"}, {"b", "2"}});
            // Stored under the tag's usual spelling, not under the tagName that may be in
            // capitals.
            if (c.preference) host.Preference(tag.name, c.preference);
            // A disabled tag is no failure: it returns kOk and writes nothing.
            EXPECT_EQ(ServeArgumentTag(host), code::kOk) << tag.name << ": " << c.name;
            EXPECT_EQ(host.Output(), c.runs ? "1,2" : "") << tag.name << ": " << c.name;
            // A disabled tag must not even ask for an argument; one that runs must have asked at
            // least once.
            EXPECT_EQ(host.CallsOf(tag.atPosition).empty(), !c.runs) << tag.name << ": " << c.name;
        }
    }
}

}  // namespace
}  // namespace kri

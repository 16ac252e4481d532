// The host service calls against the fake host: conventions, regrowth and fallbacks.
#include "host/host_calls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/four_char_code.h"
#include "support/fake_host.h"

namespace kri {
namespace {

using test::FakeHost;

std::string Str(const KRIString& s) { return std::string(s.CStr(), s.Length()); }

const KRINameKey kName("name", true);

TEST(HostCalls, WriteOutputOfEmptyTextMakesNoCall) {
    FakeHost host;
    KRIRequest request = host.Request(code::kTag);
    EXPECT_TRUE(WriteOutput(request, KRIString()));
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_TRUE(WriteOutput(request, KRIString("a\0b", 3)));
    EXPECT_EQ(host.Output(), std::string("a\0b", 3));
}

TEST(HostCalls, LongValueTakesExactlyTwoCallsWithTheAskedCapacity) {
    const std::string value(100, 'v');
    FakeHost host;
    host.Param("name", value);
    KRIRequest request = host.Request(code::kTag);
    KRIString out;
    ASSERT_TRUE(GetParameter(request, kName, 0, out, "default"));
    EXPECT_EQ(Str(out), value);
    const auto calls = host.CallsOf(code::kGetTagParameter);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].capacities, std::vector<std::uint32_t>{32});
    EXPECT_EQ(calls[1].capacities, std::vector<std::uint32_t>{100});
    EXPECT_EQ(calls[1].texts, std::vector<std::string>{"name"});
    EXPECT_EQ(calls[1].numbers, std::vector<std::uint32_t>{0});
}

TEST(HostCalls, SecondTooSmallIsAFailure) {
    FakeHost host;
    host.Param("name", "value").TooSmallTwice(code::kGetTagParameter);
    KRIRequest request = host.Request(code::kTag);
    KRIString out;
    EXPECT_FALSE(GetParameter(request, kName, 0, out, "default"));
    EXPECT_EQ(Str(out), "default");
    EXPECT_EQ(host.CallsOf(code::kGetTagParameter).size(), 2u);
}

TEST(HostCalls, OverstatedCountsNeverReadPastTheBuffer) {
    FakeHost host;
    host.Param("name", "short").Tag("kriButton").Body("body").PathArg("n", "v");
    for (std::uint32_t c : {code::kGetTagParameter, code::kGetTagName, code::kGetTagBody,
                            code::kGetPathArgumentAt})
        host.OverstateCount(c);
    KRIRequest request = host.Request(code::kTag);
    KRIString out, name, value;
    ASSERT_TRUE(GetParameter(request, kName, 0, out, ""));
    EXPECT_EQ(out.Length(), 32u) << "clipped to the capacity offered";
    EXPECT_EQ(Str(out).substr(0, 5), "short");
    EXPECT_EQ(GetTagName(request).Name().Length(), 32u);
    EXPECT_EQ(GetTagBody(request).Length(), 63u);
    ASSERT_TRUE(GetPathArgumentAt(request, 0, name, value));
    EXPECT_EQ(name.Length(), 32u);
    EXPECT_EQ(value.Length(), 32u);
}

TEST(HostCalls, RequiredParameterReportsTheMissingName) {
    FakeHost host;
    host.Tag("kriButton");
    KRIRequest request = host.Request(code::kTag);
    KRIString out("old");
    EXPECT_FALSE(GetRequiredParameter(request, kName, 0, out));
    EXPECT_EQ(Str(out), "");
    const auto errors = host.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0].first,
        "An &lt;kriButton&gt; tag was found but it is missing its &quot;name&quot; parameter.");
    EXPECT_EQ(errors[0].second,
              "Check the &lt;kriButton&gt; tag to see if the &quot;name&quot; parameter is "
              "missing or misspelled.");
}

TEST(HostCalls, ResponseStatusTexts) {
    const std::pair<std::uint16_t, const char*> cases[] = {
        {200, "200"}, {302, "302"}, {401, "401"}, {404, "404"}, {500, "200"}, {0, "200"}};
    for (const auto& [status, text] : cases) {
        FakeHost host;
        KRIRequest request = host.Request(code::kTag);
        EXPECT_TRUE(SetResponseStatus(request, status, "Found"));
        ASSERT_TRUE(host.Status()) << status;
        EXPECT_EQ(host.Status()->first, text) << status;
        EXPECT_EQ(host.Status()->second, "Found") << status;
    }
}

TEST(HostCalls, FallbacksWhenTheHostFails) {
    FakeHost host;
    host.Param("name", "x").Param("flag", "yes").Tag("kriButton").Body("b").PathArg("p", "v")
        .PostArg("p", "v").Cgi("HTTP_HOST", "h").VirtualHost("vh").ModuleFolder("/m")
        .DataFolder("d", "/data").PagePath("page", "/site/page").Preference("k", "v");
    for (std::uint32_t c : {code::kGetTagParameter, code::kGetTagName, code::kGetTagBody,
                            code::kGetPathArgument, code::kGetPathArgumentAt,
                            code::kGetPostArgument, code::kGetPostArgumentAt, code::kGetCgiVariable,
                            code::kGetVirtualHost, code::kGetModuleFolder, code::kResolveDataFolder,
                            code::kResolvePagePath, code::kGetPreference, code::kSetPreference,
                            code::kRemovePreference, code::kSetRedirect, code::kWriteLog})
        host.Fail(c);
    KRIRequest request = host.Request(code::kTag);
    KRIString out, name("n0"), value("v0");
    KRINameKey key;
    bool flag = true;
    EXPECT_FALSE(GetParameter(request, kName, 0, out, "dflt"));
    EXPECT_EQ(Str(out), "dflt");
    EXPECT_FALSE(GetParameterKey(request, kName, 0, key, KRINameKey("mode", true)));
    EXPECT_TRUE(key == KRINameKey("MODE", true));
    EXPECT_FALSE(GetParameterBoolean(request, KRINameKey("flag", true), 0, flag, false));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(GetTagName(request).Name().IsEmpty());
    EXPECT_TRUE(GetTagBody(request).IsEmpty());
    EXPECT_FALSE(GetPathArgument(request, "p", 0, out, "pd"));
    EXPECT_EQ(Str(out), "pd");
    EXPECT_FALSE(GetPathArgumentAt(request, 0, name, value));
    EXPECT_EQ(Str(name) + Str(value), "n0v0") << "outs change only on success";
    EXPECT_FALSE(GetPostArgument(request, "p", 0, out, "fd"));
    EXPECT_EQ(Str(out), "fd");
    EXPECT_FALSE(GetPostArgumentAt(request, 0, name, value));
    EXPECT_TRUE(GetCgiVariable(request, "HTTP_HOST").IsEmpty());
    EXPECT_TRUE(GetVirtualHost(request).IsEmpty());
    EXPECT_TRUE(GetModuleFolder(request).IsEmpty());
    EXPECT_TRUE(ResolveDataFolder(request, "d").IsEmpty());
    KRIString location("page");
    EXPECT_FALSE(ResolvePagePath(request, location));
    EXPECT_EQ(Str(location), "page");
    EXPECT_FALSE(GetPreference(request, "k", out, "yes"));
    EXPECT_EQ(Str(out), "yes");
    EXPECT_FALSE(SetPreference(request, "k", "v"));
    EXPECT_FALSE(RemovePreference(request, "k"));
    EXPECT_FALSE(SetRedirect(request, "/x"));
    EXPECT_FALSE(WriteLog(request, "line"));
}

TEST(HostCalls, AnswersOnSuccess) {
    const std::string longBody(200, 'b');
    FakeHost host;
    host.Param("Mode", "ReturnAll").Param("flag", "ON").Body(longBody).PathArg("a", "1")
        .PathArg("a", "2").PostArg("f", "x").Cgi("HTTP_HOST", "example.test:81")
        .VirtualHost("example.test").ModuleFolder("/srv/modules").DataFolder("mail", "/state/mail")
        .PagePath("../x.txt", "/site/x.txt").Preference("kriButton", "no");
    KRIRequest request = host.Request(code::kTag);
    KRIString out, name, value;
    KRINameKey key;
    bool flag = false;
    EXPECT_TRUE(GetParameterKey(request, KRINameKey("mode", true), 0, key, KRINameKey()));
    EXPECT_TRUE(key == KRINameKey("returnall", true));
    EXPECT_TRUE(GetParameterBoolean(request, KRINameKey("flag", true), 0, flag, false));
    EXPECT_TRUE(flag);
    EXPECT_EQ(Str(GetTagBody(request)), longBody);
    const auto bodyCalls = host.CallsOf(code::kGetTagBody);
    ASSERT_EQ(bodyCalls.size(), 2u);
    EXPECT_EQ(bodyCalls[0].capacities, std::vector<std::uint32_t>{63});
    EXPECT_TRUE(GetPathArgument(request, "a", 1, out, ""));
    EXPECT_EQ(Str(out), "2");
    EXPECT_FALSE(GetPathArgument(request, "a", 2, out, "none"));
    EXPECT_EQ(Str(out), "none");
    EXPECT_TRUE(GetPostArgumentAt(request, 0, name, value));
    EXPECT_EQ(Str(name) + "=" + Str(value), "f=x");
    EXPECT_FALSE(GetPostArgumentAt(request, 1, name, value));
    EXPECT_EQ(Str(GetCgiVariable(request, "HTTP_HOST")), "example.test:81");
    EXPECT_EQ(Str(GetVirtualHost(request)), "example.test");
    EXPECT_EQ(Str(GetModuleFolder(request)), "/srv/modules");
    EXPECT_EQ(host.CallsOf(code::kGetModuleFolder)[0].capacities, std::vector<std::uint32_t>{256});
    EXPECT_EQ(Str(ResolveDataFolder(request, "mail")), "/state/mail");
    EXPECT_EQ(host.CallsOf(code::kResolveDataFolder)[0].capacities,
              std::vector<std::uint32_t>{256});
    KRIString location("../x.txt");
    EXPECT_TRUE(ResolvePagePath(request, location));
    EXPECT_EQ(Str(location), "/site/x.txt");
    EXPECT_EQ(host.CallsOf(code::kResolvePagePath)[0].capacities, std::vector<std::uint32_t>{9});
    EXPECT_TRUE(GetPreference(request, "kriButton", out, "yes"));
    EXPECT_EQ(Str(out), "no");
    EXPECT_TRUE(SetPreference(request, "k", "v"));
    EXPECT_EQ(host.StoredPreference("k"), "v");
    EXPECT_TRUE(RemovePreference(request, "k"));
    EXPECT_FALSE(host.StoredPreference("k"));
    EXPECT_TRUE(WriteLog(request, "line"));
    EXPECT_EQ(host.CallsOf(code::kWriteLog)[0].numbers,
              std::vector<std::uint32_t>{code::kLogEntryError});
}

TEST(HostCalls, InOutTextsGrowAndCarryTheirInputAgain) {
    const std::string longPath(300, 'p');
    FakeHost host;
    host.DataFolder("mail", "/" + longPath);
    KRIRequest request = host.Request(code::kTag);
    EXPECT_EQ(Str(ResolveDataFolder(request, "mail")), "/" + longPath);
    const auto calls = host.CallsOf(code::kResolveDataFolder);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].texts, std::vector<std::string>{"mail"}) << "the input is copied in again";
    EXPECT_EQ(calls[1].capacities, std::vector<std::uint32_t>{301});
}

TEST(HostCalls, RegisterActionTakesTheHostName) {
    FakeHost host;
    host.RenameAction("Mailer");
    KRIRequest request = host.Request(code::kInitialize);
    KRINameKey action("SendMail", true);
    ASSERT_TRUE(RegisterAction(request, action));
    EXPECT_EQ(Str(action.Name()), "Mailer");
    EXPECT_TRUE(action == KRINameKey("MAILER", true));
    EXPECT_EQ(host.CallsOf(code::kRegisterAction)[0].capacities, std::vector<std::uint32_t>{32});
}

// A host that answers every call with the name "kriButton" in the buffer at p1/p2 and
// reports a failure all the same.
std::uint32_t KRI_HOSTCALL AnswerAndFail(KRIWord, KRIWord, KRIWord p1, KRIWord p2, KRIWord, KRIWord,
                                         KRIWord) {
    std::memcpy(reinterpret_cast<char*>(p1), "kriButton", 9);
    *reinterpret_cast<std::uint32_t*>(p2) = 9;
    return code::kUnknownError;
}

TEST(HostCalls, NamesAreTakenWhateverTheResult) {
    KRIRequest request{};
    request.serverCallback = &AnswerAndFail;
    EXPECT_EQ(Str(GetTagName(request).Name()), "kriButton");
    EXPECT_EQ(Str(GetActionName(request).Name()), "kriButton");
}

TEST(HostCalls, MissingCallbacksAreFailures) {
    KRIRequest request{};
    KRIString out;
    EXPECT_FALSE(GetParameter(request, kName, 0, out, "d"));
    EXPECT_EQ(Str(out), "d");
    EXPECT_FALSE(WriteOutput(request, "x"));
}

}  // namespace
}  // namespace kri

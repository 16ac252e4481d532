// The preferences page through the loaded module: 'MGPr' builds it from the registered
// tags and the stored preferences, 'MSPr' stores what was submitted, and a tag unticked
// there stops working.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "support/loaded_module.h"

namespace kri {
namespace {

using test::FakeHost;
using test::LoadedModule;

// Initialises the module with host and returns the tags it registered.
std::vector<std::string> Start(const LoadedModule& module, FakeHost& host) {
    KRIRequest start = host.Request(code::kInitialize);
    module(start);
    // The result of 'MIni' is not checked here; callers notice a failed start by the tags missing
    // from this list.
    return host.Registered(code::kRegisterTag);
}

std::uint32_t Send(const LoadedModule& module, FakeHost& host, std::uint32_t selector) {
    KRIRequest request = host.Request(selector);
    return module(request);
}

// The ticked mark sits between the value and the closing bracket, so the text for one state is
// never found in a box of the other state.
std::string Checkbox(const std::string& tag, bool ticked) {
    return "<input type=\"checkbox\" name=\"" + tag + "\" value=\"yes\"" + (ticked ? " CHECKED" : "") + ">" + tag;
}

TEST(PreferencesPage, ListsEveryRegisteredTagAndTheMailSections) {
    const LoadedModule module;
    FakeHost host;
    const auto tags = Start(module, host);
    ASSERT_FALSE(tags.empty());
    // Only the first tag has a stored "no"; the rest have nothing stored and must still show as
    // ticked. The server name holds markup so that the escaping can be checked below.
    host.Preference(tags[0], "no").Preference("mailServerName", "<b>mx</b>");
    EXPECT_EQ(Send(module, host, code::kGetPreferencesPage), code::kOk);
    const std::string page = host.Output();
    EXPECT_EQ(page.find("<table width=\"100%\" border=\"2\""), 0u);
    for (std::size_t i = 0; i < tags.size(); ++i)
        EXPECT_NE(page.find(Checkbox(tags[i], i != 0)), std::string::npos) << tags[i];
    EXPECT_NE(page.find("<select name=\"kriSendMailPreference_UseMailServerName\">"), std::string::npos);
    EXPECT_NE(page.find("value=\"&lt;b&gt;mx&lt;/b&gt;\""), std::string::npos);
    // No offset was stored, so 0 is the one preselected.
    EXPECT_NE(page.find("<option selected>0</option>"), std::string::npos);
    // Ten characters: two for the line break and eight for the closing table tag.
    EXPECT_EQ(page.substr(page.size() - 10), "\r\n</table>");
    EXPECT_EQ(host.CallsOf(code::kWriteOutput).size(), 1u);
}

TEST(PreferencesPage, AnUntickedTagStopsWorking) {
    const LoadedModule module;
    FakeHost host;
    const auto tags = Start(module, host);
    // Without this tag in the list, the loop below would leave nothing unticked and the test would
    // lose its subject.
    ASSERT_NE(std::find(tags.begin(), tags.end(), "kriButton"), tags.end());
    // A browser sends no field for an unticked box, so kriButton is left out rather than posted as
    // "no".
    for (const std::string& tag : tags)
        if (tag != "kriButton") host.PostArg(tag, "yes");
    host.PostArg("kriSendMailPreference_UseMailServerName", "Always")
        .PostArg("kriSendMailPreference_mailServerName", "mx.example")
        .PostArg("kriSendMailPreference_UseGMT", "on")
        .PostArg("kriSendMailPreference_GMTOffset", "-5");
    EXPECT_EQ(Send(module, host, code::kSetPreferencesPage), code::kOk);
    EXPECT_EQ(host.Output(), "");
    EXPECT_EQ(host.StoredPreference("kriButton"), "no");
    // A ticked tag leaves no entry at all, which agrees with the page showing a tag without a
    // stored preference as ticked.
    for (const std::string& tag : tags) {
        if (tag == "kriButton") continue;
        EXPECT_EQ(host.StoredPreference(tag), std::nullopt) << tag;
    }
    // The form's field names differ from the stored ones: UseGMT, for example, ends up as
    // returnGMTOffsetByDefault.
    EXPECT_EQ(host.StoredPreference("useMailServerName"), "Always");
    EXPECT_EQ(host.StoredPreference("mailServerName"), "mx.example");
    EXPECT_EQ(host.StoredPreference("returnGMTOffsetByDefault"), "on");
    EXPECT_EQ(host.StoredPreference("gmtOffset"), "-5");

    // The same host now serves a tag with no second 'MIni' in between, so the stored "no" has to
    // take effect at once.
    host.Tag("kriButton").Param("name", "go");
    EXPECT_EQ(Send(module, host, code::kTag), code::kOk);
    EXPECT_EQ(host.Output(), "") << "the disabled tag writes nothing";
    // Empty output alone could come from a tag that ran and wrote nothing; reading no parameter
    // shows that it was stopped before its work.
    EXPECT_TRUE(host.CallsOf(code::kGetTagParameter).empty()) << "and does not run";

    // Building the page again closes the circle: what was submitted must come back as the selected
    // state.
    EXPECT_EQ(Send(module, host, code::kGetPreferencesPage), code::kOk);
    EXPECT_NE(host.Output().find(Checkbox("kriButton", false)), std::string::npos);
    EXPECT_NE(host.Output().find("<option selected>Always</option>"), std::string::npos);
    EXPECT_NE(host.Output().find("<option selected>-5</option>"), std::string::npos);
    EXPECT_NE(host.Output().find("_UseGMT\" CHECKED>"), std::string::npos);
}

}  // namespace
}  // namespace kri

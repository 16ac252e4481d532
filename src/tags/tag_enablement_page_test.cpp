// The preferences page: the tag checkboxes, their rows, the place of the mail sections,
// and what saving stores.
#include "tags/tag_enablement_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "support/fake_host.h"
#include "tags/mail_preferences.h"

namespace kri {
namespace {

using test::FakeHost;

std::uint32_t Unused(KRIRequest&, KRIString&) { return 0; }

const std::vector<std::string> kSix = {"kriButton",       "kriPathArgument", "kriPGP",
                                       "kriPostArgument", "kriSendMail",     "kriValidateData"};

// A tag table of the given names.
std::vector<TagRecord> Table(const std::vector<std::string>& names) {
    std::vector<TagRecord> table;
    for (const std::string& name : names)
        table.push_back({KRINameKey(name.c_str(), true), &Unused});
    return table;
}

std::string Str(const KRIString& s) { return std::string(s.CStr(), s.Length()); }

std::string Cell(const std::string& name, bool ticked) {
    return "<td width=\"33%\"><input type=\"checkbox\" name=\"" + name + "\" value=\"yes\"" +
           (ticked ? " CHECKED" : "") + ">" + name + "</td>";
}

std::string Page(FakeHost& host, const std::vector<std::string>& names) {
    KRIRequest request = host.Request(code::kGetPreferencesPage);
    KRIString page;
    BuildTagEnablementPage(request, Table(names), page);
    return Str(page);
}

TEST(TagEnablementPage, LayoutWithNothingStored) {
    FakeHost host;
    const std::string page = Page(host, kSix);
    KRIRequest request = host.Request(code::kGetPreferencesPage);
    const std::string expected =
        "<table width=\"100%\" border=\"2\" cellspacing=\"1\" cellpadding=\"4\" align=\"center\">"
        "\r\n<tr>\r\n<td>"
        "\r\n<table width=\"95%\" border=\"0\" cellspacing=\"0\" cellpadding=\"1\" "
        "align=\"center\">"
        "\r\n<tr><td colspan=\"3\">Deselect any KRI tags that should be disabled for this "
        "region.<br><br></td></tr>"
        "\r\n<tr>" +
        Cell("kriButton", true) + Cell("kriPathArgument", true) + Cell("kriPGP", true) +
        "</tr>"
        "\r\n<tr>" +
        Cell("kriPostArgument", true) + Cell("kriSendMail", true) + Cell("kriValidateData", true) +
        "</tr>"
        "\r\n</table>"
        "\r\n</td>\r\n</tr>"
        "\r\n<tr>\r\n<td>" +
        Str(MailServerSection(request)) +
        "\r\n</td>\r\n</tr>"
        "\r\n<tr>\r\n<td>" +
        Str(GmtOffsetSection(request)) +
        "\r\n</td>\r\n</tr>"
        "\r\n<tr>\r\n<td>" +
        Str(PasswordAndCaFilesSection(request)) +
        "\r\n</td>\r\n</tr>"
        "\r\n</table>";
    EXPECT_EQ(page, expected);
}

TEST(TagEnablementPage, CheckboxStates) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // none: no preference
        bool failGet;
        bool ticked;
    } cases[] = {
        {"nothing stored", std::nullopt, false, true},
        {"yes", "yes", false, true},
        {"no", "no", false, false},
        {"YES is not exactly yes", "YES", false, false},
        {"a host that cannot read shows it ticked", "no", true, true},
    };
    for (const Case& c : cases) {
        FakeHost host;
        if (c.stored) host.Preference("kriPGP", *c.stored);
        if (c.failGet) host.Fail(code::kGetPreference);
        const std::string page = Page(host, kSix);
        EXPECT_NE(page.find(Cell("kriPGP", c.ticked)), std::string::npos) << c.name;
        EXPECT_NE(page.find(Cell("kriButton", true)), std::string::npos) << c.name;
    }
}

TEST(TagEnablementPage, ShortRowIsFilled) {
    FakeHost host;
    const std::string page = Page(host, {"kriA", "kriB", "kriC", "kriD"});
    const std::string filler = "<td width=\"33%\">&nbsp;</td>";
    EXPECT_NE(page.find("\r\n<tr>" + Cell("kriD", true) + filler + filler + "</tr>\r\n</table>"),
              std::string::npos);
}

TEST(TagEnablementPage, SaveStoresWhatWasTicked) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> posted;
        std::vector<std::string> disabled;  // the others have no preference
    } cases[] = {
        {"only kriPGP ticked",
         {{"kriPGP", "yes"}},
         {"kriButton", "kriPathArgument", "kriPostArgument", "kriSendMail", "kriValidateData"}},
        {"a posted no disables",
         {{"kriPGP", "yes"},
          {"kriButton", "no"},
          {"kriPathArgument", "yes"},
          {"kriPostArgument", "yes"},
          {"kriSendMail", "yes"},
          {"kriValidateData", "on"}},
         {"kriButton"}},
        {"an empty value disables",
         {{"kriPGP", ""},
          {"kriButton", "yes"},
          {"kriPathArgument", "yes"},
          {"kriPostArgument", "yes"},
          {"kriSendMail", "yes"},
          {"kriValidateData", "yes"}},
         {"kriPGP"}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        for (const std::string& name : kSix) host.Preference(name, "no");
        for (const auto& [name, value] : c.posted) host.PostArg(name, value);
        KRIRequest request = host.Request(code::kSetPreferencesPage);
        SaveTagEnablementPage(request, Table(kSix));
        for (const std::string& name : kSix) {
            const bool disabled =
                std::find(c.disabled.begin(), c.disabled.end(), name) != c.disabled.end();
            EXPECT_EQ(host.StoredPreference(name),
                      disabled ? std::optional<std::string>("no") : std::nullopt)
                << c.name << ": " << name;
        }
        EXPECT_TRUE(host.StoredPreference(mail_preference::kUseMailServerName))
            << c.name << ": mail saved too";
    }
}

}  // namespace
}  // namespace kri

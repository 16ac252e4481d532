// The kriSendMail sections of the preferences page and their saver.
#include "tags/mail_preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "host/four_char_code.h"
#include "support/fake_host.h"

namespace kri {
namespace {

using test::FakeHost;

std::string Str(const KRIString& s) { return std::string(s.CStr(), s.Length()); }

// One section of the page as the preferences page request shows it.
std::string Section(FakeHost& host, KRIString (*section)(KRIRequest&)) {
    KRIRequest request = host.Request(code::kGetPreferencesPage);
    return Str(section(request));
}

TEST(MailPreferences, ServerSectionWithNothingStored) {
    FakeHost host;
    EXPECT_EQ(
        Section(host, MailServerSection),
        "\r\n<table width=\"95%\" border=\"0\" cellspacing=\"0\" cellpadding=\"1\" "
        "align=\"center\">"
        "\r\n<tr>\r\n<td valign=\"top\" align=\"left\" colspan=\"2\">"
        "<select name=\"kriSendMailPreference_UseMailServerName\">"
        "<option>Never</option><option>By default</option><option>Always</option>"
        "</select> use <input name=\"kriSendMailPreference_mailServerName\" value=\"\" size=\"30\">"
        " as the mail server.</td>\r\n</tr>"
        "\r\n<tr>\r\n<td width=\"16\"></td>\r\n<td align=\"left\">"
        "The <i>Never</i> option will require a value to always be passed in the mailServer "
        "parameter of the &lt;kriSendMail&gt; tag.<br><br>The <i>By default</i> option will use "
        "the above value for the mailServer parameter if it is not defined in the "
        "&lt;kriSendMail&gt; tag.<br><br>The <i>Always</i> option will use the above value for "
        "the mailServer parameter of the &lt;kriSendMail&gt; tag, even if it is defined in the "
        "tag's parameter list.</td>\r\n</tr>\r\n</table>");
}

TEST(MailPreferences, ServerSectionShowsTheStoredChoice) {
    struct Case {
        const char* name;
        const char* stored;
        const char* options;
    } cases[] = {
        {"by default", "By default",
         "<option>Never</option><option selected>By default</option><option>Always</option>"},
        {"always", "Always",
         "<option>Never</option><option>By default</option><option selected>Always</option>"},
        {"matched exactly", "always",
         "<option>Never</option><option>By default</option><option>Always</option>"},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Preference("useMailServerName", c.stored);
        EXPECT_NE(Section(host, MailServerSection).find(c.options), std::string::npos) << c.name;
    }
}

TEST(MailPreferences, StoredServerIsEscaped) {
    FakeHost host;
    host.Preference("mailServerName", "\"><script>alert('x')</script>&");
    EXPECT_NE(Section(host, MailServerSection).find(
                  "value=\"&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;\""),
              std::string::npos);
}

std::string Options(const char* selected) {
    std::string options;
    for (int half = -24; half <= 24; ++half) {
        std::string text = std::to_string(half / 2);
        if (half == -1) text = "-0";
        if (half % 2 != 0) text += ".5";
        options += std::string("<option") + (text == selected ? " selected" : "") + ">" + text +
                   "</option>";
    }
    return options;
}

TEST(MailPreferences, OffsetSectionWithNothingStored) {
    FakeHost host;
    EXPECT_EQ(
        Section(host, GmtOffsetSection),
        "\r\n<table width=\"95%\" border=\"0\" cellspacing=\"0\" cellpadding=\"1\" "
        "align=\"center\">"
        "\r\n<tr>\r\n<td width=\"16\" valign=\"top\" align=\"right\">"
        "<input type=\"checkbox\" name=\"kriSendMailPreference_UseGMT\"></td>"
        "\r\n<td valign=\"top\" align=\"left\" colspan=\"2\">Return the date and time information "
        "<select name=\"kriSendMailPreference_GMTOffset\">" +
            Options("0") +
            "</select> hours relative to GMT by default.</td>\r\n</tr>"
            "\r\n<tr>\r\n<td width=\"16\" valign=\"top\" align=\"right\"></td>"
            "\r\n<td valign=\"top\" align=\"left\"><font size=\"-1\" color=\"#333333\">With this "
            "option enabled, the &lt;kriSendMail&gt; tag will date the email relative to GMT "
            "unless "
            "specifically overriden with the use of the gmtOffset parameter.<br><br>With this "
            "option "
            "disabled, the &lt;kriSendMail&gt; tag will generate information based on the server's "
            "local time unless specifically overriden with the use of the gmtOffset "
            "parameter.</font></td>\r\n</tr>\r\n</table>");
}

TEST(MailPreferences, OffsetSectionShowsTheStoredValues) {
    struct Case {
        const char* name;
        const char* offset;     // stored gmtOffset
        const char* byDefault;  // stored returnGMTOffsetByDefault
        const char* selected;   // the option text, "" for none
        bool checked;
    } cases[] = {
        {"a half hour", "5.5", "on", "5.5", true},
        {"written another way", "+05.50", "yes", "5.5", true},
        {"a quarter hour matches nothing", "5.25", "no", "", false},
        {"the lowest", "-12", "off", "-12", false},
        {"the highest", "12", "1", "12", true},
        {"not a number", "abc", "no", "", false},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.Preference("gmtOffset", c.offset).Preference("returnGMTOffsetByDefault", c.byDefault);
        const std::string section = Section(host, GmtOffsetSection);
        EXPECT_NE(section.find(Options(c.selected)), std::string::npos) << c.name;
        EXPECT_EQ(section.find("_UseGMT\" CHECKED>") != std::string::npos, c.checked) << c.name;
    }
}

TEST(MailPreferences, FilesSectionShowsTheStoredFilesEscaped) {
    FakeHost host;
    host.Preference("mailPasswordFile", "secrets/\"smtp\"<pw>")
        .Preference("mailCAFile", "ca&relay.pem");
    const std::string section = Section(host, PasswordAndCaFilesSection);
    EXPECT_NE(section.find("<input name=\"kriSendMailPreference_mailPasswordFile\" "
                           "value=\"secrets/&quot;smtp&quot;&lt;pw&gt;\" size=\"30\">"),
              std::string::npos);
    EXPECT_NE(
        section.find("<input name=\"kriSendMailPreference_mailCAFile\" value=\"ca&amp;relay.pem\""),
        std::string::npos);
    EXPECT_NE(section.find("<i>smtp://user@host:port</i> requires STARTTLS"), std::string::npos);
}

TEST(MailPreferences, SaveStoresPostedValuesOrDefaults) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> posted;
        const char *use, *server, *useGmt, *offset, *passwordFile, *caFile;
    } cases[] = {
        {"nothing posted", {}, "never", "", "no", "0", "", ""},
        {"everything posted",
         {{"kriSendMailPreference_UseMailServerName", "By default"},
          {"kriSendMailPreference_mailServerName", "smtp://site@smtp.example"},
          {"kriSendMailPreference_UseGMT", "on"},
          {"kriSendMailPreference_GMTOffset", "-5.5"},
          {"kriSendMailPreference_mailPasswordFile", "secrets/smtp.txt"},
          {"kriSendMailPreference_mailCAFile", "relay-ca.pem"}},
         "By default",
         "smtp://site@smtp.example",
         "on",
         "-5.5",
         "secrets/smtp.txt",
         "relay-ca.pem"},
        {"a password in the server is not kept",
         {{"kriSendMailPreference_mailServerName", "smtps://site:hunter2@smtp.example:465"}},
         "never",
         "smtps://site@smtp.example:465",
         "no",
         "0",
         "",
         ""},
    };
    for (const Case& c : cases) {
        FakeHost host;
        for (const auto& [name, value] : c.posted) host.PostArg(name, value);
        KRIRequest request = host.Request(code::kSetPreferencesPage);
        SaveMailPreferences(request);
        EXPECT_EQ(host.StoredPreference("useMailServerName"), c.use) << c.name;
        EXPECT_EQ(host.StoredPreference("mailServerName"), c.server) << c.name;
        EXPECT_EQ(host.StoredPreference("returnGMTOffsetByDefault"), c.useGmt) << c.name;
        EXPECT_EQ(host.StoredPreference("gmtOffset"), c.offset) << c.name;
        EXPECT_EQ(host.StoredPreference("mailPasswordFile"), c.passwordFile) << c.name;
        EXPECT_EQ(host.StoredPreference("mailCAFile"), c.caFile) << c.name;
    }
}

}  // namespace
}  // namespace kri

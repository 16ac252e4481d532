#include "tags/mail_preferences.h"

#include <cstring>
#include <initializer_list>

#include "foundation/decimal.h"
#include "host/host_calls.h"
#include "mail/mail_server.h"
#include "tags/html_escape.h"

namespace kri {
namespace {

// A preference and the form field of the page that carries it.
struct PostedPreference {
    const char* key;
    const char* field;
    const char* fallback;  // stored when the form does not carry the field
};

constexpr PostedPreference kPosted[] = {
    {mail_preference::kUseMailServerName, "kriSendMailPreference_UseMailServerName", "never"},
    {mail_preference::kMailServerName, "kriSendMailPreference_mailServerName", ""},
    {mail_preference::kReturnGmtOffsetByDefault, "kriSendMailPreference_UseGMT", "no"},
    {mail_preference::kGmtOffset, "kriSendMailPreference_GMTOffset", "0"},
    {mail_preference::kMailPasswordFile, "kriSendMailPreference_mailPasswordFile", ""},
    {mail_preference::kMailCAFile, "kriSendMailPreference_mailCAFile", ""},
};

constexpr const char* kTableStart =
    "\r\n<table width=\"95%\" border=\"0\" cellspacing=\"0\" cellpadding=\"1\" align=\"center\">";
constexpr const char* kRowEnd = "</td>\r\n</tr>";

constexpr const char* kServerHelp =
    "The <i>Never</i> option will require a value to always be passed in the mailServer "
    "parameter of the &lt;kriSendMail&gt; tag.<br><br>The <i>By default</i> option will use "
    "the above value for the mailServer parameter if it is not defined in the "
    "&lt;kriSendMail&gt; tag.<br><br>The <i>Always</i> option will use the above value for "
    "the mailServer parameter of the &lt;kriSendMail&gt; tag, even if it is defined in the "
    "tag's parameter list.";

constexpr const char* kOffsetHelp =
    "<font size=\"-1\" color=\"#333333\">With this option enabled, the &lt;kriSendMail&gt; tag "
    "will date the email relative to GMT unless specifically overriden with the use of the "
    "gmtOffset parameter.<br><br>With this option disabled, the &lt;kriSendMail&gt; tag will "
    "generate information based on the server's local time unless specifically overriden with "
    "the use of the gmtOffset parameter.</font>";

constexpr const char* kSecurityHelp =
    "A mail server written <i>host</i> or <i>host:port</i> is spoken to in plain SMTP. "
    "<i>smtp://user@host:port</i> requires STARTTLS (port 587 by default) and "
    "<i>smtps://user@host:port</i> speaks TLS from the first byte (port 465 by default); the "
    "user, when given, logs in with the password held in the password file. Both files are "
    "locations in the module folder; make the password file readable by the web server's "
    "account alone. The CA file (PEM) adds certificate authorities to trust, for a private "
    "mail relay.<br><br>The mailPasswordFile and mailCAFile parameters of the "
    "&lt;kriSendMail&gt; tag take the place of these values.";

// The offsets offered: -12 to 12 hours in half hours.
constexpr const char* kFirstOffset = "-12";
constexpr const char* kOffsetStep = "0.5";
constexpr int kOffsetChoices = 49;

// The row of a section's help text, indented under its settings, and the table's end.
KRIString HelpRowAndTableEnd(const char* help) {
    return KRIString("\r\n<tr>\r\n<td width=\"16\"></td>\r\n<td align=\"left\">") + help + kRowEnd +
           "\r\n</table>";
}

KRIString OffsetOptions(const KRIDecimal& stored) {
    KRIString html;
    const KRIDecimal step(kOffsetStep);
    KRIDecimal offset(kFirstOffset);
    for (int i = 0; i < kOffsetChoices; ++i, offset += step) {
        html += "<option";
        if (offset == stored) html += " selected";
        html += KRIString(">") + offset.ToText() + "</option>";
    }
    return html;
}

KRIString FileInput(KRIRequest& request, const char* field, const char* key) {
    return KRIString("<input name=\"") + field + "\" value=\"" +
           HtmlEscaped(MailPreference(request, key, "")) + "\" size=\"30\">";
}

}  // namespace

KRIString MailPreference(KRIRequest& request, const char* key, const char* fallback) {
    KRIString value;
    GetPreference(request, key, value, fallback);
    return value;
}

KRIString MailServerSection(KRIRequest& request) {
    const KRIString choice = MailPreference(request, mail_preference::kUseMailServerName, "");
    KRIString html(kTableStart);
    html += "\r\n<tr>\r\n<td valign=\"top\" align=\"left\" colspan=\"2\">";
    html += "<select name=\"kriSendMailPreference_UseMailServerName\">";
    for (const char* label : {"Never", "By default", "Always"}) {
        html += "<option";
        if (choice == label) html += " selected";
        html += KRIString(">") + label + "</option>";
    }
    html += "</select> use <input name=\"kriSendMailPreference_mailServerName\" value=\"";
    html += HtmlEscaped(MailPreference(request, mail_preference::kMailServerName, ""));
    html += "\" size=\"30\"> as the mail server.";
    html += kRowEnd;
    return html + HelpRowAndTableEnd(kServerHelp);
}

KRIString GmtOffsetSection(KRIRequest& request) {
    const KRIDecimal stored(MailPreference(request, mail_preference::kGmtOffset, "0"));
    const bool byDefault =
        MailPreference(request, mail_preference::kReturnGmtOffsetByDefault, "no").ToBoolean();
    KRIString html(kTableStart);
    html += "\r\n<tr>\r\n<td width=\"16\" valign=\"top\" align=\"right\">";
    html += "<input type=\"checkbox\" name=\"kriSendMailPreference_UseGMT\"";
    if (byDefault) html += " CHECKED";
    html += "></td>\r\n<td valign=\"top\" align=\"left\" colspan=\"2\">";
    html +=
        "Return the date and time information <select name=\"kriSendMailPreference_GMTOffset\">";
    html += OffsetOptions(stored);
    html += "</select> hours relative to GMT by default.";
    html += kRowEnd;
    html += "\r\n<tr>\r\n<td width=\"16\" valign=\"top\" align=\"right\"></td>";
    html += "\r\n<td valign=\"top\" align=\"left\">";
    html += kOffsetHelp;
    html += kRowEnd;
    html += "\r\n</table>";
    return html;
}

KRIString PasswordAndCaFilesSection(KRIRequest& request) {
    KRIString html(kTableStart);
    html +=
        "\r\n<tr>\r\n<td valign=\"top\" align=\"left\" colspan=\"2\">Log in with the password in ";
    html += FileInput(request, "kriSendMailPreference_mailPasswordFile",
                      mail_preference::kMailPasswordFile);
    html += " and trust the certificates in ";
    html += FileInput(request, "kriSendMailPreference_mailCAFile", mail_preference::kMailCAFile);
    html += " besides the system's.";
    html += kRowEnd;
    return html + HelpRowAndTableEnd(kSecurityHelp);
}

void SaveMailPreferences(KRIRequest& request) {
    for (const PostedPreference& posted : kPosted) {
        KRIString value;
        GetPostArgument(request, posted.field, 0, value, posted.fallback);
        if (std::strcmp(posted.key, mail_preference::kMailServerName) == 0)
            value = WithoutPassword(value);
        SetPreference(request, posted.key, value);
    }
}

}  // namespace kri

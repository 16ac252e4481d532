#include "tags/mail_login.h"

#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "mail/mail_server.h"
#include "tags/attachment_location.h"
#include "tags/mail_preferences.h"
#include "tags/send_mail_parameters.h"

namespace kri {
namespace {

constexpr const char* kNotSent = "The mail could not be sent.";

// The parameter's location, else the preference's; false, reported, when it leaves the
// module folder.
bool ReadLocation(KRIRequest& request, const KRINameKey& parameter, const char* preference,
                  KRIString& location) {
    GetParameter(request, parameter, 0, location, MailPreference(request, preference, ""));
    location.TrimLeadingSet(" \t");
    location.TrimTrailingSet(" \t");
    if (location.IsEmpty() || IsConfinedLocation(location)) return true;
    const KRIString explanation =
        KRIString("The &quot;") + parameter.Name() +
        "&quot; of the &lt;kriSendMail&gt; tag names a file outside the module folder "
        "(an absolute location or one with a &quot;..&quot; segment).";
    ReportError(request, kNotSent, explanation);
    WriteLog(request, KRIString("kriSendMail: a message was refused: ") + explanation);
    return false;
}

}  // namespace

std::uint32_t SetMailLoginFiles(KRIRequest& request, KRIMailRequest& mail) {
    KRIString passwordFile, caFile;
    if (!ReadLocation(request, send_mail::kMailPasswordFile, mail_preference::kMailPasswordFile,
                      passwordFile) ||
        !ReadLocation(request, send_mail::kMailCAFile, mail_preference::kMailCAFile, caFile))
        return code::kInvalidParameterValue;
    mail.SetLoginFiles(
        passwordFile.IsEmpty() && caFile.IsEmpty() ? KRIString() : GetModuleFolder(request),
        passwordFile, caFile);
    return code::kOk;
}

std::uint32_t RefuseServerPassword(KRIRequest& request, const KRIString& server) {
    if (WithoutPassword(server) == server) return code::kOk;
    ReportError(request, kNotSent,
                "The mail server of the &lt;kriSendMail&gt; tag holds a password. Name the file "
                "that holds it "
                "with the mailPasswordFile parameter instead.");
    WriteLog(request, "kriSendMail: a message was refused: its mail server holds a password.");
    return code::kInvalidParameterValue;
}

}  // namespace kri

/*
 * Carries out the tag by its mode: new mail goes straight to SendNewMail, while the two log modes
 * share WithFailedMailLog, which opens and closes the log around their work.
 */
#include "tags/send_mail_tag.h"

#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "tags/admin_screen.h"
#include "tags/failed_mail_admin.h"
#include "tags/failed_mail_log.h"
#include "tags/failed_mail_resend.h"
#include "tags/mail_locations.h"
#include "tags/new_mail.h"
#include "tags/send_mail_parameters.h"

namespace kri {
namespace {

using namespace send_mail;

// The id of the stored message that the "sendFailedMail" mode resends.
constexpr const char* kFixedMessageId = "2451812700405";

std::uint32_t WithFailedMailLog(KRIRequest& request, KRIString& output, bool admin,
                                const KRIString& logFolder) {
    DatabaseHandle handle = 0;
    std::uint32_t result = OpenFailedMailLog(request, handle);
    // Only a failed open returns early. Past this point both branches keep their result and run on
    // to the close below.
    if (result != code::kOk) return result;
    if (admin) {
        result = AdministerFailedMail(request, output, handle);
    } else {
        AdminScreen screen{request,   output, handle, GetCgiVariable(request, "SCRIPT_NAME"),
                           logFolder, 0};
        result = ResendByMessageId(screen, kFixedMessageId);
        // Whatever the resend wrote is dropped, so this mode shows nothing in the tag's place.
        output.Clear();
    }
    CloseFailedMailLog(request, handle);
    return result;
}

}  // namespace

std::uint32_t SendMailTag(KRIRequest& request, KRIString& output) {
    KRINameKey mode;
    GetParameterKey(request, kMode, 0, mode, kSendMailMode);
    const KRIString logFolder = LogFolder(request);
    KRIString folder;
    const bool inFolder = ScriptFolder(request, folder);
    // Without a script folder the report address stays empty, and new mail is still handed on with
    // it.
    const KRIString reportAddress = inFolder ? ReportAddress(request, folder) : KRIString();
    // Mail is sent even when its failure could not be reported; the log modes need the page.
    if (mode == kSendMailMode) return SendNewMail(request, output, logFolder, reportAddress);
    // The log modes end here with no output and no error.
    if (!inFolder) return code::kOk;
    if (mode == kSendFailedMailMode || mode == kAdminMode)
        return WithFailedMailLog(request, output, mode == kAdminMode, logFolder);
    return code::kOk;
}

}  // namespace kri

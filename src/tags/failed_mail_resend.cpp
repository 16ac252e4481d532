#include "tags/failed_mail_resend.h"

#include "foundation/delimited_list.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "mail/kri_mail_request.h"
#include "tags/failed_mail_log.h"
#include "tags/mail_locations.h"

namespace kri {
namespace {

using namespace failed_mail_log;

constexpr const char* kChooseAnother = "Please select an existing message.";

using Adder = void (KRIMailRequest::*)(const KRIString&);

KRIString Field(AdminScreen& screen, const char* field) {
    return FieldGetText(screen.request, screen.handle, field);
}

void AddEach(const KRIString& list, KRIMailRequest& mail, Adder add) {
    const KRIDelimitedList items(list, ",");
    for (std::uint32_t i = 0; i < items.Count(); ++i) (mail.*add)(items.Item(i));
}

KRIString ScreenReportAddress(AdminScreen& screen) {
    KRIString folder;
    return ScriptFolder(screen.request, folder) ? ReportAddress(screen.request, folder) : KRIString();
}

// Hands the current record's message to a mail thread.
std::uint32_t StartResend(AdminScreen& screen, const KRIString& messageId) {
    KRIMailRequest mail(screen.logFolder, ScreenReportAddress(screen), MessageFileName(messageId));
    mail.SetMailServer(Field(screen, kSmtpServer));
    mail.SetFrom(Field(screen, kFrom));
    mail.SetReplyTo(Field(screen, kReplyTo));
    mail.SetSubject(Field(screen, kSubject));
    AddEach(Field(screen, kTo), mail, &KRIMailRequest::AddTo);
    AddEach(Field(screen, kCc), mail, &KRIMailRequest::AddCc);
    AddEach(Field(screen, kBcc), mail, &KRIMailRequest::AddBcc);
    if (mail.Send()) return code::kOk;
    ReportError(screen.request, "The mail could not be sent.",
                "A header of the message holds a line break, or no mail thread could be started. "
                "Edit the message and send it again.");
    return code::kInvalidParameterValue;
}

std::uint32_t Resend(AdminScreen& screen) {
    KRIString messageId;
    RecordNumber record = 0;
    std::uint32_t result = ReadMessageId(screen, false, kChooseAnother, messageId);
    if (result != code::kOk || messageId.IsEmpty()) return result;
    result = ReadRecordId(screen, false, kChooseAnother, record);
    if (result == code::kOk) result = MoveToLogRecord(screen, record);
    if (result == code::kOk) result = StartResend(screen, messageId);
    return result;
}

std::uint32_t ShowNotice(AdminScreen& screen) {
    std::int32_t page = 1;
    const std::uint32_t result = ReadPage(screen, admin_field::kPage, true, kChooseAnother, page);
    if (result != code::kOk) return result;
    KRIString& out = screen.output;
    out += "\r\n<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" align=\"center\"><tr><td align=\"center\">";
    out += FormStart(screen);
    out += "\r\n<p><b>The message is now being resent.  If successful, the message will be removed from "
           "the list.</b></p>";
    out += HiddenInput(admin_field::kPage, NumberText(page));
    out += HiddenInput(admin_field::kAction, "PostSend");
    out += "\r\n<p>" + SubmitButton("Continue", "Continue") + "</p>";
    out += "</form>\r\n</td></tr></table>";
    return code::kOk;
}

}  // namespace

std::uint32_t ResendMessage(AdminScreen& screen) {
    const std::uint32_t result = Resend(screen);
    return result == code::kOk ? ShowNotice(screen) : result;
}

}  // namespace kri

#include "tags/failed_mail_resend.h"

#include "foundation/delimited_list.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "mail/mail_request.h"
#include "mail/message_file_name.h"
#include "tags/failed_mail_log.h"
#include "tags/mail_locations.h"
#include "tags/mail_login.h"
#include "tags/posted_ids.h"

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
    return ScriptFolder(screen.request, folder) ? ReportAddress(screen.request, folder)
                                                : KRIString();
}

// Reports why a resend did not start; the record and the stored file stay as they were.
std::uint32_t RefuseResend(AdminScreen& screen, KRIMailRequest::Sent sent) {
    const char* explanation =
        "No mail thread could take the message, or the data folder cannot be written. Try "
        "again later.";
    std::uint32_t result = code::kUnknownError;
    switch (sent) {
        case KRIMailRequest::Sent::kResending:
            explanation =
                "The message is being resent already; the list shows the outcome once that "
                "resend is done.";
            break;
        case KRIMailRequest::Sent::kNoStoredFile:
            explanation =
                "Its stored text is missing from the data folder, so there is nothing to send. "
                "The record is kept; delete it when the message is no longer needed.";
            result = code::kNotFound;
            break;
        case KRIMailRequest::Sent::kLineBreak:
            explanation =
                "A header of the message holds a line break. Edit the message and send it again.";
            result = code::kInvalidParameterValue;
            break;
        default: break;
    }
    ReportError(screen.request, "The mail could not be sent.", explanation);
    return result;
}

// Hands the message of messageId to a mail thread: with the headers of the current
// record, when there is one, and the attempt after those it counted; otherwise as its
// first attempt, with the headers its stored text has.
std::uint32_t StartResend(AdminScreen& screen, const KRIString& messageId, bool logged) {
    if (!IsMessageId(messageId)) return RefuseResend(screen, KRIMailRequest::Sent::kNoStoredFile);
    KRIMailRequest mail(screen.logFolder, ScreenReportAddress(screen),
                        StoredMessageName(messageId));
    if (logged) {
        mail.SetMailServer(Field(screen, kSmtpServer));
        mail.SetFrom(Field(screen, kFrom));
        mail.SetReplyTo(Field(screen, kReplyTo));
        mail.SetSubject(Field(screen, kSubject));
        AddEach(Field(screen, kTo), mail, &KRIMailRequest::AddTo);
        AddEach(Field(screen, kCc), mail, &KRIMailRequest::AddCc);
        AddEach(Field(screen, kBcc), mail, &KRIMailRequest::AddBcc);
        const std::int32_t counted = FieldGetInteger(screen.request, screen.handle, kAttempts);
        mail.SetAttempt(counted > 0 ? std::uint32_t(counted) + 1 : 1);
    }
    // The login's files are read again: this tag's, or the preferences'.
    const std::uint32_t files = SetMailLoginFiles(screen.request, mail);
    if (files != code::kOk) return files;
    const KRIMailRequest::Sent sent = mail.Send();
    if (sent == KRIMailRequest::Sent::kQueued || sent == KRIMailRequest::Sent::kQueuedWaiting)
        return code::kOk;
    return RefuseResend(screen, sent);
}

std::uint32_t Resend(AdminScreen& screen) {
    RecordNumber record = 0;
    KRIString messageId;
    const std::uint32_t result = ChooseLoggedMessage(screen, kChooseAnother, record, messageId);
    if (result != code::kOk) return result;
    return StartResend(screen, messageId, true);
}

std::uint32_t ShowNotice(AdminScreen& screen) {
    std::int32_t page = 1;
    const std::uint32_t result = ReadPage(screen, admin_field::kPage, true, kChooseAnother, page);
    if (result != code::kOk) return result;
    KRIString& out = screen.output;
    out += CentredFormStart(screen);
    out +=
        "\r\n<p><b>The message is now being resent.  If successful, the message will be removed "
        "from "
        "the list.</b></p>";
    out += HiddenInput(admin_field::kPage, NumberText(page));
    out += HiddenInput(admin_field::kAction, "PostSend");
    out += "\r\n<p>" + SubmitButton("Continue", "Continue") + "</p>";
    out += CentredFormEnd();
    return code::kOk;
}

}  // namespace

std::uint32_t ResendByMessageId(AdminScreen& screen, const KRIString& messageId) {
    KRIRequest& request = screen.request;
    std::uint32_t result = CheckLogCall(
        request,
        SelectRecords(request, screen.handle, MessageIdSearch(MessageIdNumber(messageId).ToText())),
        UnableTo("search the"));
    if (result != code::kOk) return result;
    const bool logged = SelectionCount(request, screen.handle) > 0;
    if (logged) {
        result = CheckLogCall(request, MoveFirst(request, screen.handle),
                              UnableTo("move to the requested record in the"));
        if (result != code::kOk) return result;
    }
    return StartResend(screen, messageId, logged);
}

std::uint32_t ResendMessage(AdminScreen& screen) {
    const std::uint32_t result = Resend(screen);
    if (result != code::kOk) return result;
    return ShowNotice(screen);
}

}  // namespace kri

#include "tags/status_report_action.h"

#include "host/database_calls.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "tags/failed_mail_log.h"
#include "tags/mail_locations.h"
#include "tags/posted_ids.h"
#include "tags/record_writer.h"
#include "tags/report_authenticity.h"

namespace kri {
namespace {

using namespace failed_mail_log;

// The fields of one report as the mail thread posts them.
struct Report {
    KRIDecimal messageId;  // the number of the stored file's name
    KRIString status, server, from, replyTo, to, cc, bcc, subject, info;
};

KRIString Posted(KRIRequest& request, const char* name) {
    KRIString value;
    GetPostArgument(request, name, 0, value, KRIString());
    return value;
}

// The posted "MessageID" is the stored file's name, "msg" followed by its number.
bool ReadMessageId(KRIRequest& request, KRIDecimal& id) {
    KRIString posted;
    if (!GetPostArgument(request, "MessageID", 0, posted, KRIString())) return false;
    if (posted.StartsWith("msg", kCaseless)) posted.RemoveFirst(3);
    if (!IsMessageId(posted)) return false;
    id = MessageIdNumber(posted);
    return true;
}

Report ReadReport(KRIRequest& request, const KRIDecimal& messageId) {
    Report report;
    report.messageId = messageId;
    report.status = Posted(request, "Status");
    report.server = Posted(request, "SMTPServer");
    report.from = Posted(request, "From");
    report.replyTo = Posted(request, "ReplyTo");
    report.to = Posted(request, "To");
    report.cc = Posted(request, "CC");
    report.bcc = Posted(request, "BCC");
    report.subject = Posted(request, "Subject");
    report.info = Posted(request, "Info");
    return report;
}

std::uint32_t CreateRecord(KRIRequest& request, DatabaseHandle handle, const Report& report) {
    std::uint32_t result =
        CheckLogCall(request, RecordCreate(request, handle), UnableTo("create a record in the"));
    if (result != code::kOk) return result;
    RecordWriter writer(request, handle);
    writer.Decimal(kMessageId, report.messageId).Text(kStatus, report.status).Integer(kAttempts, 1);
    writer.Text(kSmtpServer, report.server).Text(kFrom, report.from).Text(kReplyTo, report.replyTo);
    writer.Text(kTo, report.to).Text(kCc, report.cc).Text(kBcc, report.bcc);
    writer.Text(kSubject, report.subject).Text(kInfo, report.info);
    result = CheckLogCall(request, writer.Result(), UnableTo("set the field values in the"));
    if (result != code::kOk) return result;
    return CheckLogCall(request, RecordAdd(request, handle), UnableTo("add a record to the"));
}

std::uint32_t CountAttempt(KRIRequest& request, DatabaseHandle handle, const Report& report) {
    const std::int32_t attempts = FieldGetInteger(request, handle, kAttempts) + 1;
    RecordWriter writer(request, handle);
    writer.Text(kStatus, report.status).Integer(kAttempts, attempts).Text(kInfo, report.info);
    writer.Text(kSmtpServer, report.server).Text(kFrom, report.from).Text(kReplyTo, report.replyTo);
    writer.Text(kTo, report.to).Text(kCc, report.cc).Text(kBcc, report.bcc);
    writer.Text(kSubject, report.subject);
    const std::uint32_t result =
        CheckLogCall(request, writer.Result(), UnableTo("set the field values in the"));
    if (result != code::kOk) return result;
    return CheckLogCall(request, RecordUpdate(request, handle), UnableTo("update a record to the"));
}

std::uint32_t DeleteLogged(KRIRequest& request, DatabaseHandle handle) {
    const RecordNumber record = FieldGetUnsigned(request, handle, kRecordNumber);
    return CheckLogCall(request, RecordDelete(request, handle, record),
                   UnableTo("delete the requested record from the"));
}

std::uint32_t Record(KRIRequest& request, DatabaseHandle handle, const Report& report) {
    std::uint32_t result =
        CheckLogCall(request, SelectRecords(request, handle, MessageIdSearch(report.messageId.ToText())),
                UnableTo("search the"));
    if (result != code::kOk) return result;
    if (SelectionCount(request, handle) == 0)
        return report.status == "F" ? CreateRecord(request, handle, report) : code::kOk;
    result = CheckLogCall(request, MoveFirst(request, handle),
                     UnableTo("move to the requested record in the"));
    if (result != code::kOk) return result;
    return report.status == "S" ? DeleteLogged(request, handle)
                                : CountAttempt(request, handle, report);
}

}  // namespace

std::uint32_t ReceiveStatusReport(KRIRequest& request, KRIString&) {
    if (!IsAuthenticReport(request, LogFolder(request))) {
        WriteLog(request, "kriSendMail: a status report without a valid token was refused; the failed-mail "
                          "log is unchanged.");
        return code::kOk;
    }
    DatabaseHandle handle = 0;
    std::uint32_t result = OpenFailedMailLog(request, handle);
    if (result != code::kOk) return result;
    KRIDecimal messageId;
    if (ReadMessageId(request, messageId)) result = Record(request, handle, ReadReport(request, messageId));
    CloseFailedMailLog(request, handle);
    return result;
}

}  // namespace kri

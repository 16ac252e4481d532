#include "tags/status_report_action.h"

#include "files/file_calls.h"
#include "files/join_path.h"
#include "host/database_calls.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "mail/delivery_pool.h"
#include "mail/message_file_name.h"
#include "mail/status_report_format.h"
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
    KRIString messageDigits;  // the stored file's name without its prefix
    KRIDecimal messageId;     // its number
    std::uint32_t attempt;    // the delivery attempt it reports, from its token
    KRIString status, server, from, replyTo, to, cc, bcc, subject, info;
};

constexpr const char* kStale =
    "kriSendMail: a status report of an attempt that the failed-mail log counted already, or "
    "of a message it no longer holds, was ignored; the log is unchanged.";

KRIString Posted(KRIRequest& request, const char* name) {
    KRIString value;
    GetPostArgument(request, name, 0, value, KRIString());
    return value;
}

// The posted message id is the stored file's name, the prefix followed by its number.
bool ReadMessageId(KRIRequest& request, KRIString& digits) {
    KRIString posted;
    if (!GetPostArgument(request, status_report::kMessageId, 0, posted, KRIString())) return false;
    if (posted.StartsWith(kMessageFilePrefix, kCaseless))
        posted.RemoveFirst(kMessageFilePrefixLength);
    if (!IsMessageId(posted)) return false;
    digits = posted;
    return true;
}

Report ReadReport(KRIRequest& request, const KRIString& digits, std::uint32_t attempt) {
    Report report;
    report.messageDigits = digits;
    report.messageId = MessageIdNumber(digits);
    report.attempt = attempt;
    report.status = Posted(request, status_report::kStatus);
    report.server = Posted(request, status_report::kSmtpServer);
    report.from = Posted(request, status_report::kFrom);
    report.replyTo = Posted(request, status_report::kReplyTo);
    report.to = Posted(request, status_report::kTo);
    report.cc = Posted(request, status_report::kCc);
    report.bcc = Posted(request, status_report::kBcc);
    report.subject = Posted(request, status_report::kSubject);
    report.info = Posted(request, status_report::kInfo);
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
    RecordWriter writer(request, handle);
    writer.Text(kStatus, report.status)
        .Integer(kAttempts, std::int32_t(report.attempt))
        .Text(kInfo, report.info);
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

// A first failure makes a record only while its message is kept: its file is in the log
// folder, or the report says it could not be stored. A report replayed after the record
// and its file were deleted finds neither.
bool IsKept(const Report& report, const KRIString& logFolder) {
    KRIString path;
    return report.info.EndsWith(status_report::kNotStoredNote) ||
           (files::JoinPath(logFolder, StoredMessageName(report.messageDigits), path) &&
            files::Exists(path));
}

// The change a report makes: a record for the first failure of a kept message; for the
// attempt that follows the ones the record counted, the removal of the record after a
// successful resend or, for any other status, one more attempt. Anything
// else is stale and changes nothing.
std::uint32_t Record(KRIRequest& request, DatabaseHandle handle, const Report& report,
                     const KRIString& logFolder) {
    const bool failed = report.status == status_report::kFailed;
    std::uint32_t result = CheckLogCall(
        request, SelectRecords(request, handle, MessageIdSearch(report.messageId.ToText())),
        UnableTo("search the"));
    if (result != code::kOk) return result;
    if (SelectionCount(request, handle) == 0) {
        if (failed && report.attempt == 1 && IsKept(report, logFolder))
            return CreateRecord(request, handle, report);
        if (failed) WriteLog(request, kStale);
        return code::kOk;
    }
    result = CheckLogCall(request, MoveFirst(request, handle),
                          UnableTo("move to the requested record in the"));
    if (result != code::kOk) return result;
    const std::int32_t counted = FieldGetInteger(request, handle, kAttempts);
    if (counted < 0 || report.attempt != std::uint32_t(counted) + 1) {
        WriteLog(request, kStale);
        return code::kOk;
    }
    if (report.status == status_report::kResent) return DeleteLogged(request, handle);
    return CountAttempt(request, handle, report);
}

}  // namespace

std::uint32_t ReceiveStatusReport(KRIRequest& request, KRIString&) {
    const KRIString logFolder = LogFolder(request);
    // A report may be the first the module hears after a start: what the outbox holds goes.
    ResumeOutbox(logFolder);
    std::uint32_t attempt = 0;
    if (!IsAuthenticReport(request, logFolder, attempt)) {
        WriteLog(request,
                 "kriSendMail: a status report without a valid token was refused; the failed-mail "
                 "log is unchanged.");
        return code::kOk;
    }
    DatabaseHandle handle = 0;
    std::uint32_t result = OpenFailedMailLog(request, handle);
    if (result != code::kOk) return result;
    KRIString digits;
    if (ReadMessageId(request, digits))
        result = Record(request, handle, ReadReport(request, digits, attempt), logFolder);
    CloseFailedMailLog(request, handle);
    return result;
}

}  // namespace kri

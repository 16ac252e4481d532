/*
 * Carries one message from its fields to a settled outcome on its own thread. Run composes the
 * data, delivers it and reads the outcome text: empty means there is no failure to report,
 * anything else goes to StoreAndReportFailure. Whether fields_.messageFile is empty tells a new
 * message from a resend throughout.
 */
#include "mail/kri_email.h"

#include "mail/mail_threads.h"
#include "mail/message_file_name.h"
#include "mail/message_store.h"
#include "mail/message_text.h"
#include "mail/smtp_conversation.h"
#include "mail/smtp_outcome.h"
#include "mail/status_report.h"

namespace {

constexpr char kNotStoredNote[] = " [the message could not be stored in the log folder]";

}  // namespace

void KRIEmail::Run() {
    KRIString data;
    KRIString outcome;
    const bool composed = Compose(data);
    if (composed) {
        // A stop request skips the SMTP conversation but still yields an outcome, so the message
        // takes the failure path and can be stored.
        outcome = kri::MailStopRequested() ? kri::DeliveryStoppedText()
                                           : kri::DeliverBySmtp(fields_.mailServer, fields_.from,
                                                                kri::RecipientList(fields_), data);
    }
    if (!outcome.IsEmpty()) {
        if (!fields_.logFolder.IsEmpty() && !fields_.reportAddress.IsEmpty())
            StoreAndReportFailure(data, outcome);
        return;
    }
    if (fields_.messageFile.IsEmpty()) return;
    // A file that could not be read is left in place; the report goes out all the same.
    if (composed) kri::DeleteStoredMessage(fields_.logFolder, fields_.messageFile);
    ReportResent();
}

bool KRIEmail::Compose(KRIString& data) const {
    const KRIString date = kri::MailDateNow(fields_.gmtOffset);
    if (fields_.messageFile.IsEmpty()) {
        data = kri::ComposeNewMessage(fields_, date);
        return true;
    }
    KRIString stored;
    if (!kri::ReadStoredMessage(fields_.logFolder, fields_.messageFile, stored)) return false;
    data = kri::ComposeResend(fields_, date, stored);
    return true;
}

void KRIEmail::StoreAndReportFailure(const KRIString& data, const KRIString& outcome) const {
    KRIString name = fields_.messageFile;
    bool stored;
    // A new message gets its name from the store, while a resend keeps its own, so that the report
    // refers to the same MessageID as before.
    if (name.IsEmpty()) {
        name = kri::StoreNewMessage(fields_.logFolder, data);
        stored = !name.IsEmpty();
        // The log still gets a record, under the name the file would have had.
        if (!stored) name = kri::MessageFileName().Text();
    } else {
        stored = kri::ReplaceStoredMessage(fields_.logFolder, name, data);
    }
    kri::StatusReport report;
    report.Add("MessageID", name);
    report.Add("Status", "F");
    report.Add("SMTPServer", fields_.mailServer);
    report.Add("From", fields_.from);
    report.Add("ReplyTo", fields_.replyTo);
    report.Add("To", fields_.to);
    report.Add("CC", fields_.cc);
    report.Add("BCC", fields_.bcc);
    report.Add("Subject", fields_.subject);
    report.Add("Info", stored ? outcome : outcome + kNotStoredNote);
    // Seal follows the last Add and precedes Post, here and in ReportResent.
    report.Seal(fields_.logFolder);
    report.Post(fields_.reportAddress);
}

void KRIEmail::ReportResent() const {
    kri::StatusReport report;
    report.Add("MessageID", fields_.messageFile);
    report.Add("Status", "S");
    report.Seal(fields_.logFolder);
    report.Post(fields_.reportAddress);
}

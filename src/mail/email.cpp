#include "mail/email.h"

#include <random>

#include "crypto/secure_wipe.h"
#include "mail/login_files.h"
#include "mail/mail_threads.h"
#include "mail/message_file_name.h"
#include "mail/message_store.h"
#include "mail/message_text.h"
#include "mail/smtp_conversation.h"
#include "mail/smtp_outcome.h"
#include "mail/status_report.h"
#include "mail/status_report_format.h"

std::unique_ptr<KRIEmail> KRIEmail::FromOutbox(const KRIString& path, const KRIString& logFolder) {
    std::unique_ptr<KRIEmail> email(new KRIEmail(kri::OutboxEntry()));
    KRIString text;
    if (!email->claim_.Take(path, text)) return nullptr;
    if (!kri::DecodeOutboxEntry(text, logFolder, email->entry_)) {
        email->claim_.SetAside();
        return nullptr;
    }
    return email;
}

// Reads the login's files and delivers; the password is wiped once the delivery is done.
KRIString KRIEmail::Deliver() const {
    const KRIMailFields& fields = entry_.fields;
    kri::DeliveryOptions options;
    KRIString outcome = kri::LoadLoginFiles(fields.mailServer, fields.moduleFolder,
                                            fields.mailPasswordFile, fields.mailCAFile, options);
    if (outcome.IsEmpty())
        outcome = kri::DeliverBySmtp(fields.mailServer, fields.from, kri::RecipientList(fields),
                                     entry_.data, options);
    kri::SecureWipe(options.password);
    return outcome;
}

void KRIEmail::Run() {
    const KRIMailFields& fields = entry_.fields;
    const KRIString outcome = kri::MailStopRequested() ? kri::DeliveryStoppedText() : Deliver();
    // A delivery cut short by unloading is tried again at the next start: it stays in
    // the outbox, neither stored nor reported as failed.
    if (!outcome.IsEmpty() && kri::MailStopRequested()) return;
    if (!outcome.IsEmpty()) {
        StoreAndReportFailure(outcome);
        return;
    }
    claim_.Remove();
    if (fields.messageFile.IsEmpty()) return;
    kri::DeleteStoredMessage(fields.logFolder, fields.messageFile);
    ReportResent();
}

void KRIEmail::StoreAndReportFailure(const KRIString& outcome) {
    const KRIMailFields& fields = entry_.fields;
    // Without a log folder there is no place for the message nor a secret to seal a
    // report with; the tag said so in the server log when it sent the message.
    if (fields.logFolder.IsEmpty()) return;
    KRIString name = fields.messageFile;
    bool stored;
    if (name.IsEmpty()) {
        name = kri::StoreNewMessage(fields.logFolder, entry_.data);
        stored = !name.IsEmpty();
        // The log still gets a record, under a name of its own.
        if (!stored)
            name = kri::UnstoredMessageName(kri::MessageFileName(), std::random_device()());
    } else {
        stored = kri::ReplaceStoredMessage(fields.logFolder, name, entry_.data);
    }
    // Kept in the log folder, or nowhere: either way the outbox is done with it.
    claim_.Remove();
    if (fields.reportAddress.IsEmpty()) return;
    using namespace kri::status_report;
    kri::StatusReport report;
    report.Add(kMessageId, name);
    report.Add(kStatus, kFailed);
    report.Add(kSmtpServer, fields.mailServer);
    report.Add(kFrom, fields.from);
    report.Add(kReplyTo, fields.replyTo);
    report.Add(kTo, fields.to);
    report.Add(kCc, fields.cc);
    report.Add(kBcc, fields.bcc);
    report.Add(kSubject, fields.subject);
    report.Add(kInfo, stored ? outcome : outcome + kNotStoredNote);
    report.Seal(fields.logFolder, entry_.attempt);
    report.Post(fields.reportAddress);
}

void KRIEmail::ReportResent() const {
    if (entry_.fields.reportAddress.IsEmpty()) return;
    using namespace kri::status_report;
    kri::StatusReport report;
    report.Add(kMessageId, entry_.fields.messageFile);
    report.Add(kStatus, kResent);
    report.Seal(entry_.fields.logFolder, entry_.attempt);
    report.Post(entry_.fields.reportAddress);
}

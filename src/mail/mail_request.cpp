/*
 * Collects a message's fields, checks them, and passes the composed message on for delivery. The
 * setters normalise most of what they are given, and Send works from the result: it refuses bad
 * values, resumes the outbox, composes, then tries an outbox file before a new message falls back
 * to memory. Line breaks and missing fields are refused before the outbox is touched.
 */
#include "mail/mail_request.h"

#include <memory>

#include "mail/attachment_part.h"
#include "mail/delivery_pool.h"
#include "mail/email.h"
#include "mail/mail_server.h"
#include "mail/message_file_name.h"
#include "mail/message_store.h"
#include "mail/message_text.h"
#include "mail/outbox.h"

namespace {

constexpr char kBlanks[] = " \t\r\n";

KRIString Trimmed(const KRIString& text) {
    KRIString trimmed = text;
    trimmed.TrimLeadingSet(kBlanks);
    trimmed.TrimTrailingSet(kBlanks);
    return trimmed;
}

// Trimming comes before the emptiness test, so a recipient of blanks adds neither text nor comma:
// " a@x", " " and "b@x" give "a@x,b@x".
void AddRecipient(KRIString& list, const KRIString& recipient) {
    const KRIString item = Trimmed(recipient);
    if (item.IsEmpty()) return;
    if (!list.IsEmpty()) list += ',';
    list += item;
}

// A NUL counts as one too: it would end the value early wherever it is read as C text.
bool HasLineBreak(const KRIString& text) {
    std::uint32_t at = 0;
    return text.Find('\r', 0, UINT32_MAX, 0, at) || text.Find('\n', 0, UINT32_MAX, 0, at) ||
           text.Find('\0', 0, UINT32_MAX, 0, at);
}

// Hands a message that could not be written to the outbox to the pool in memory.
KRIMailRequest::Sent SendFromMemory(const kri::OutboxEntry& entry) {
    const kri::Handed handed = kri::HandUnstoredMessage(std::make_unique<KRIEmail>(entry));
    return handed == kri::Handed::kStarted ? KRIMailRequest::Sent::kQueuedInMemory
                                           : KRIMailRequest::Sent::kNotAccepted;
}

}  // namespace

KRIMailRequest::KRIMailRequest(const KRIString& logFolder, const KRIString& reportAddress,
                               const KRIString& messageFile) {
    fields_.logFolder = logFolder;
    fields_.reportAddress = reportAddress;
    fields_.messageFile = messageFile;
}

void KRIMailRequest::SetMailServer(const KRIString& server) {
    // Trimmed first, because WithoutPassword looks for the scheme at the very start of the text; a
    // leading blank would hide it and leave the password in.
    fields_.mailServer = kri::WithoutPassword(Trimmed(server));
}

void KRIMailRequest::SetLoginFiles(const KRIString& moduleFolder, const KRIString& passwordFile,
                                   const KRIString& caFile) {
    fields_.moduleFolder = moduleFolder;
    fields_.mailPasswordFile = Trimmed(passwordFile);
    fields_.mailCAFile = Trimmed(caFile);
}
void KRIMailRequest::SetSubject(const KRIString& subject) { fields_.subject = Trimmed(subject); }
void KRIMailRequest::SetFrom(const KRIString& from) { fields_.from = Trimmed(from); }
void KRIMailRequest::SetReplyTo(const KRIString& replyTo) { fields_.replyTo = Trimmed(replyTo); }
void KRIMailRequest::AddTo(const KRIString& recipient) { AddRecipient(fields_.to, recipient); }
void KRIMailRequest::AddCc(const KRIString& recipient) { AddRecipient(fields_.cc, recipient); }
void KRIMailRequest::AddBcc(const KRIString& recipient) { AddRecipient(fields_.bcc, recipient); }

void KRIMailRequest::AddAttachment(KRIByteSource& source, const KRIString& name,
                                   std::int32_t length) {
    fields_.attachmentPart += kri::AttachmentPart(source, name, length);
}

bool KRIMailRequest::Compose(kri::OutboxEntry& entry) const {
    // Copies the fields, so that Send can clear parts of the entry while the request keeps its
    // own.
    entry.fields = fields_;
    entry.attempt = attempt_;
    const KRIString date = kri::MailDateNow(fields_.gmtOffset);
    if (fields_.messageFile.IsEmpty()) {
        entry.data = kri::ComposeNewMessage(fields_, date);
        return true;
    }
    KRIString stored;
    // The name is checked before it is used to read, so a text that is no stored message's name
    // never reaches the file call. In both failures entry.data is left as it was.
    if (!kri::IsStoredMessageName(fields_.messageFile) ||
        !kri::ReadStoredMessage(fields_.logFolder, fields_.messageFile, stored))
        return false;
    entry.data = kri::ComposeResend(fields_, date, stored);
    return true;
}

KRIMailRequest::Sent KRIMailRequest::Send() const {
    // Header lines, SMTP commands and the outbox's lines carry these.
    const KRIString* lineValues[] = {
        &fields_.mailServer, &fields_.from,         &fields_.replyTo,
        &fields_.to,         &fields_.cc,           &fields_.bcc,
        &fields_.subject,    &fields_.moduleFolder, &fields_.mailPasswordFile,
        &fields_.mailCAFile};
    // In the trimmed values a CR or LF found here lies inside the text: a subject "Hi" followed by
    // CR LF was already cut to "Hi" and passes.
    for (const KRIString* value : lineValues)
        if (HasLineBreak(*value)) return Sent::kLineBreak;
    const bool resend = !fields_.messageFile.IsEmpty();
    if (!resend && (fields_.mailServer.IsEmpty() || fields_.from.IsEmpty() || fields_.to.IsEmpty()))
        return Sent::kIncomplete;
    // Messages an earlier run left in this outbox go too, the first time after a start.
    kri::ResumeOutbox(fields_.logFolder);
    kri::OutboxEntry entry;
    if (!Compose(entry)) return Sent::kNoStoredFile;
    // The composed message needs neither its parts nor its body twice.
    entry.fields.message.Clear();
    entry.fields.attachmentPart.Clear();
    KRIString path;
    // Without a log folder there is no place for the outbox, so that case is taken as a failed
    // write and ends in the same fallback.
    switch (fields_.logFolder.IsEmpty() ? kri::OutboxAdd::kFailed : kri::AddToOutbox(entry, path)) {
        case kri::OutboxAdd::kAdded:
            // The file is already written at this point, so failing to start a thread does not
            // lose the message; the result just says that it waits.
            return kri::HandStoredMessage(fields_.logFolder, path) == kri::Handed::kStarted
                       ? Sent::kQueued
                       : Sent::kQueuedWaiting;
        // No memory fallback here: it would send the message a second time beside the resend
        // already under way.
        case kri::OutboxAdd::kTaken: return Sent::kResending;
        case kri::OutboxAdd::kFailed: break;
    }
    // Only the outbox's file name keeps two resends of one message apart.
    return resend ? Sent::kNotAccepted : SendFromMemory(entry);
}

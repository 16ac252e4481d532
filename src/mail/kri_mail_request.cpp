/*
 * Collects trimmed fields, checks them in Send and hands a copy to a KRIEmail that runs on its own
 * thread. The setters accept any text; refusals come from Send, which is const and leaves the
 * fields as they were.
 */
#include "mail/kri_mail_request.h"

#include "mail/attachment_part.h"
#include "mail/kri_email.h"

namespace {

constexpr char kBlanks[] = " \t\r\n";

KRIString Trimmed(const KRIString& text) {
    KRIString trimmed = text;
    trimmed.TrimLeadingSet(kBlanks);
    trimmed.TrimTrailingSet(kBlanks);
    return trimmed;
}

// Adding "a@x", " " and " b@y" gives "a@x,b@y": the blank one adds no comma.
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

}  // namespace

KRIMailRequest::KRIMailRequest(const KRIString& logFolder, const KRIString& reportAddress,
                               const KRIString& messageFile) {
    fields_.logFolder = logFolder;
    fields_.reportAddress = reportAddress;
    fields_.messageFile = messageFile;
}

void KRIMailRequest::SetMailServer(const KRIString& server) { fields_.mailServer = Trimmed(server); }
void KRIMailRequest::SetSubject(const KRIString& subject) { fields_.subject = Trimmed(subject); }
void KRIMailRequest::SetFrom(const KRIString& from) { fields_.from = Trimmed(from); }
void KRIMailRequest::SetReplyTo(const KRIString& replyTo) { fields_.replyTo = Trimmed(replyTo); }
void KRIMailRequest::AddTo(const KRIString& recipient) { AddRecipient(fields_.to, recipient); }
void KRIMailRequest::AddCc(const KRIString& recipient) { AddRecipient(fields_.cc, recipient); }
void KRIMailRequest::AddBcc(const KRIString& recipient) { AddRecipient(fields_.bcc, recipient); }

void KRIMailRequest::AddAttachment(KRIByteSource& source, const KRIString& name, std::int32_t length) {
    fields_.attachmentPart += kri::AttachmentPart(source, name, length);
}

bool KRIMailRequest::Send() const {
    // The ends were trimmed when the values were set, so a break found here lies inside one. The
    // message text is not in this list, as its lines may break.
    const KRIString* headerValues[] = {&fields_.mailServer, &fields_.from, &fields_.replyTo, &fields_.to,
                                       &fields_.cc,         &fields_.bcc,  &fields_.subject};
    for (const KRIString* value : headerValues)
        if (HasLineBreak(*value)) return false;
    const bool isNew = fields_.messageFile.IsEmpty();
    // A resend passes without these three values; only a new message must have them.
    if (isNew && (fields_.mailServer.IsEmpty() || fields_.from.IsEmpty() || fields_.to.IsEmpty()))
        return false;
    auto* email = new KRIEmail(fields_);
    // Once started, the thread deletes the object itself, perhaps before Start returns, so email
    // must not be touched after success. After a failed start it still belongs to this method.
    if (email->Start()) return true;
    delete email;
    return false;
}

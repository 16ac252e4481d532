// KRIMailRequest: gathers the fields of one message (for the kriSendMail tag and the
// failed-mail administration pages) before a delivering thread exists, then starts a
// KRIEmail with copies of them. The request can be destroyed at once.
//
// Texts are trimmed of blanks, tabs, CR and LF at both ends as they are set; a to, cc
// or bcc value is one recipient, appended to its comma-separated list unless empty.
// Send refuses a message whose server, from, reply-to, to, cc, bcc or subject still
// holds a CR or LF: such a value would end its header line or SMTP command early and
// let the rest pass for lines of its own. A NUL is refused alike: read as C text (a
// name lookup, a file name) it would cut the value short.
//
// Thread rules: a request is used by one thread.
#pragma once

#include <cstdint>

#include "crypto/byte_source.h"
#include "mail/mail_fields.h"

class KRIMailRequest : public KRIObject {
 public:
    // messageFile names the stored file of a resend; empty for a new message.
    KRIMailRequest(const KRIString& logFolder, const KRIString& reportAddress,
                   const KRIString& messageFile = KRIString());
    ~KRIMailRequest() override = default;

    void SetMailServer(const KRIString& server);
    void SetSubject(const KRIString& subject);
    void SetFrom(const KRIString& from);
    void SetReplyTo(const KRIString& replyTo);
    void SetGmtOffset(const KRIDecimal& hours) { fields_.gmtOffset = hours; }
    void SetMessage(const KRIString& message) { fields_.message = message; }
    void AddTo(const KRIString& recipient);
    void AddCc(const KRIString& recipient);
    void AddBcc(const KRIString& recipient);
    // Reads the source to its end now; length is its byte count or negative when unknown.
    void AddAttachment(KRIByteSource& source, const KRIString& name, std::int32_t length);

    // Starts the delivering thread. False, starting none, when a value holds a line
    // break or a NUL, when a new message lacks its server, from or to, or when no
    // thread can be started.
    bool Send() const;

    const KRIMailFields& Fields() const { return fields_; }

 private:
    KRIMailFields fields_;
};

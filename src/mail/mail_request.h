// KRIMailRequest: gathers the fields of one message (for the kriSendMail tag and the
// failed-mail administration pages) before a delivery exists, then composes it and hands
// it to the delivery pool (delivery_pool.h): written first to the outbox of the log
// folder, so that it is on disk before its delivery starts, or held in memory when it
// cannot be written there. The request can be destroyed at once.
//
// Texts are trimmed of blanks, tabs, CR and LF at both ends as they are set; a to, cc
// or bcc value is one recipient, appended to its comma-separated list unless empty. A
// mail server is kept without a password written into its form: passwords are read
// from their file at delivery, never kept with the message.
// Send refuses a message whose server, from, reply-to, to, cc, bcc, subject or login
// file still holds a CR or LF: such a value would end its header line, SMTP command or
// outbox line early and let the rest pass for lines of its own. A NUL is refused alike: read as C
// text (a name lookup, a file name) it would cut the value short.
//
// A resend (a request made with the stored file's name) rebuilds the message from that
// file with the request's headers. Its outbox file is named after the stored one, so
// one message has one resend at a time.
//
// Thread rules: a request is used by one thread.
#pragma once

#include <cstdint>

#include "foundation/byte_source.h"
#include "mail/mail_fields.h"
#include "mail/outbox_entry.h"

class KRIMailRequest : public KRIObject {
 public:
    enum class Sent {
        kQueued,          // in the outbox; a delivery thread takes it
        kQueuedWaiting,   // in the outbox; no delivery thread could start now, so it waits
                          // there for the next message or the next start
        kQueuedInMemory,  // not in the outbox (no log folder, or it cannot be written);
                          // held in memory, it goes all the same
        kLineBreak,       // a value holds a line break or a NUL
        kIncomplete,      // a new message without server, from or to
        kResending,       // a resend of this message is waiting or running already
        kNoStoredFile,    // a resend whose stored file cannot be read
        kNotAccepted,     // neither in the outbox nor taken in memory: nothing will send it
    };

    // messageFile names the stored file of a resend; empty for a new message.
    KRIMailRequest(const KRIString& logFolder, const KRIString& reportAddress,
                   const KRIString& messageFile = KRIString());
    ~KRIMailRequest() override = default;

    void SetMailServer(const KRIString& server);
    // The module folder and the locations in it of the login's password and CA files.
    void SetLoginFiles(const KRIString& moduleFolder, const KRIString& passwordFile,
                       const KRIString& caFile);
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
    // Which delivery attempt of the message this is: 1 (the default) for a new message,
    // the attempts its log record counted plus one for a resend.
    void SetAttempt(std::uint32_t attempt) { attempt_ = attempt; }

    // Composes the message with the present date and hands it over. The first Send after
    // a start also resumes what the outbox of its log folder holds.
    Sent Send() const;

    // The message as Send hands it over; false for a resend whose stored file cannot be
    // read, or whose name ("msg" and digits) is no stored message's.
    bool Compose(kri::OutboxEntry& entry) const;

    const KRIMailFields& Fields() const { return fields_; }

 private:
    KRIMailFields fields_;
    std::uint32_t attempt_ = 1;
};

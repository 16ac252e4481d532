// The text of an outgoing message in the Internet mail format (RFC 5322): the header
// lines in their fixed order, a Message-ID, and, when the message has attachments, a
// MIME multipart/mixed body (RFC 2046) whose first part is the text. The result is the
// DATA of the SMTP conversation: dot-stuffed and closed by the line ".".
//
// A subject or display name that is not ASCII is written in encoded words, and long
// header lines are folded (header_encoding.h). A body that is not ASCII is labelled
// text/plain in UTF-8 and sent quoted-printable (quoted_printable.h); a message whose
// texts are all ASCII is written as it always was, with the Message-ID added.
//
// A resend rebuilds the message from its stored file: a fresh header from the fields
// (the administration pages may have edited them), then every stored line after the
// old header lines (with their folded continuations), with their stuffing undone
// before the whole is stuffed again. The stored Message-ID is kept, so a message sent
// again is known as the same one; a stored message without one gets one.
//
// Thread rules: pure functions over their arguments.
#pragma once

#include "foundation/text_string.h"
#include "mail/mail_fields.h"

namespace kri {

inline constexpr char kBoundary[] = "Krivane_MIME_Multipart_Delimiter";

// The Date header's value for the present moment, in the zone of offset (hours east
// of Greenwich), or in the server's own zone when offset is empty.
KRIString MailDateNow(const KRIDecimal& offset);

// "to,cc,bcc": the recipients of the envelope; empty items are skipped when sent.
KRIString RecipientList(const KRIMailFields& fields);

// Subject (when given), Date, From, Reply-To (when given), To, CC (when given).
KRIString MessageHeader(const KRIMailFields& fields, const KRIString& date);

// With a new Message-ID, or the one given.
KRIString ComposeNewMessage(const KRIMailFields& fields, const KRIString& date);
KRIString ComposeNewMessage(const KRIMailFields& fields, const KRIString& date,
                            const KRIString& messageId);

// stored: the content of the message file (the data once sent, and CR LF). messageId
// is used when the stored header has none; without it a new one is made.
KRIString ComposeResend(const KRIMailFields& fields, const KRIString& date,
                        const KRIString& stored);
KRIString ComposeResend(const KRIMailFields& fields, const KRIString& date, const KRIString& stored,
                        const KRIString& messageId);

}  // namespace kri

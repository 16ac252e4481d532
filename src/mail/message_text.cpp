#include "mail/message_text.h"

#include <utility>

#include "datetime/date.h"
#include "datetime/date_format.h"
#include "foundation/delimited_list.h"
#include "mail/address_list.h"
#include "mail/dot_stuffing.h"
#include "mail/header_encoding.h"
#include "mail/message_id.h"
#include "mail/quoted_printable.h"

namespace kri {
namespace {

constexpr char kLineEnd[] = "\r\n";

// Header lines of a stored message that a resend writes anew from the fields.
constexpr const char* kRebuiltHeaders[] = {
    "Subject: ", "Date: ", "From: ", "Reply-To: ", "To: ", "CC: "};
constexpr char kMessageIdName[] = "Message-ID: ";
// The labels of a text that is not ASCII: the first ends the text part's header line
// (a multipart body) or a line of the message header, the second the transfer encoding.
constexpr char kUtf8Text[] = "Content-Type: text/plain; charset=UTF-8\r\n";
constexpr char kQuotedPrintable[] = "Content-Transfer-Encoding: quoted-printable";

void AppendLine(KRIString& text, const char* name, const KRIString& value) {
    text += KRIString(name) + value + kLineEnd;
}

bool IsContinuation(const KRIString& line) {
    return !line.IsEmpty() && (line.CharAt(0) == ' ' || line.CharAt(0) == '\t');
}

bool IsRebuiltHeader(const KRIString& line) {
    for (const char* name : kRebuiltHeaders)
        if (line.StartsWith(name, kCaseless)) return true;
    return false;
}

// Stuffs the text and closes the data.
KRIString Finish(KRIString text) {
    DotStuff(text);
    text += ".";
    text += kLineEnd;
    return text;
}

}  // namespace

KRIString MailDateNow(const KRIDecimal& offset) {
    return KRIDate().Format(MailDateTemplate, !offset.IsEmpty(), offset);
}

KRIString RecipientList(const KRIMailFields& fields) {
    return fields.to + "," + fields.cc + "," + fields.bcc;
}

KRIString MessageHeader(const KRIMailFields& fields, const KRIString& date) {
    KRIString text;
    if (!fields.subject.IsEmpty()) text += UnstructuredHeader("Subject: ", fields.subject);
    AppendLine(text, "Date: ", date);
    text += AddressHeader("From: ", fields.from);
    if (!fields.replyTo.IsEmpty()) text += AddressHeader("Reply-To: ", fields.replyTo);
    text += AddressHeader("To: ", fields.to);
    if (!fields.cc.IsEmpty()) text += AddressHeader("CC: ", fields.cc);
    return text;
}

KRIString ComposeNewMessage(const KRIMailFields& fields, const KRIString& date) {
    return ComposeNewMessage(fields, date, NewMessageId(fields.from));
}

// The text is built by appending in place into room reserved for the whole of it: with
// a large attachment, every copy of the text costs as much as encoding it.
KRIString ComposeNewMessage(const KRIMailFields& fields, const KRIString& date,
                            const KRIString& messageId) {
    constexpr std::uint32_t kFixedParts = 384;  // MIME lines, boundaries, line ends
    const bool ascii = IsAscii(fields.message);
    const KRIString body = ascii ? fields.message : QuotedPrintable(fields.message);
    KRIString text = MessageHeader(fields, date);
    text.Reserve(text.Length() + body.Length() + fields.attachmentPart.Length() + kFixedParts);
    AppendLine(text, kMessageIdName, messageId);
    const bool multipart = !fields.attachmentPart.IsEmpty();
    if (multipart) {
        text += KRIString("MIME-Version: 1.0") + kLineEnd;
        text += KRIString("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"" +
                kLineEnd + kLineEnd;
        text += KRIString("--") + kBoundary + kLineEnd;
        // The blank line below ends this part header; a plain message gets an empty
        // line after its header and a second one before the body.
        text += ascii ? "Content-Type: text/plain; charset=\"us-ascii\""
                      : KRIString(kUtf8Text) + kQuotedPrintable;
    } else if (!ascii) {
        // A labelled message has one empty line between its header and its text.
        text += KRIString("MIME-Version: 1.0") + kLineEnd + kUtf8Text + kQuotedPrintable + kLineEnd;
    }
    if (multipart || ascii) text += kLineEnd;
    text += kLineEnd;
    text += body;
    text += kLineEnd;
    if (multipart) {
        text += fields.attachmentPart;
        text += kLineEnd;
        text += "--";
        text += kBoundary;
        text += "--";
        text += kLineEnd;
    }
    return Finish(std::move(text));
}

KRIString ComposeResend(const KRIMailFields& fields, const KRIString& date,
                        const KRIString& stored) {
    return ComposeResend(fields, date, stored, NewMessageId(fields.from));
}

KRIString ComposeResend(const KRIMailFields& fields, const KRIString& date, const KRIString& stored,
                        const KRIString& messageId) {
    KRIString text = MessageHeader(fields, date);
    const KRIDelimitedList lines(stored, kLineEnd);
    bool inHeader = true;
    bool skipping = false;  // within a rebuilt header line and its folded continuations
    bool hasMessageId = false;
    for (std::uint32_t i = 0; i < lines.Count(); ++i) {
        KRIString line = lines.Item(i);
        if (line == ".") break;
        if (inHeader && line.IsEmpty()) {
            inHeader = false;
            if (!hasMessageId) AppendLine(text, kMessageIdName, messageId);
        } else if (inHeader) {
            if (skipping && IsContinuation(line)) continue;
            skipping = IsRebuiltHeader(line);
            if (skipping) continue;
            if (line.StartsWith(kMessageIdName, kCaseless)) hasMessageId = true;
        }
        UndoDotStuffLine(line);
        text += line + kLineEnd;
    }
    return Finish(std::move(text));
}

}  // namespace kri

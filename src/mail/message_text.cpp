#include "mail/message_text.h"

#include <utility>

#include "datetime/date_format.h"
#include "datetime/kri_date.h"
#include "foundation/delimited_list.h"
#include "mail/dot_stuffing.h"

namespace kri {
namespace {

constexpr char kLineEnd[] = "\r\n";

// Header lines of a stored message that a resend writes anew from the fields.
constexpr const char* kRebuiltHeaders[] = {"Subject: ", "Date: ", "From: ", "Reply-To: ", "To: ", "CC: "};

void AppendLine(KRIString& text, const char* name, const KRIString& value) {
    text += KRIString(name) + value + kLineEnd;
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
    if (!fields.subject.IsEmpty()) AppendLine(text, "Subject: ", fields.subject);
    AppendLine(text, "Date: ", date);
    AppendLine(text, "From: ", fields.from);
    if (!fields.replyTo.IsEmpty()) AppendLine(text, "Reply-To: ", fields.replyTo);
    AppendLine(text, "To: ", fields.to);
    if (!fields.cc.IsEmpty()) AppendLine(text, "CC: ", fields.cc);
    return text;
}

// The text is built by appending in place into room reserved for the whole of it: with
// a large attachment, every copy of the text costs as much as encoding it.
KRIString ComposeNewMessage(const KRIMailFields& fields, const KRIString& date) {
    constexpr std::uint32_t kFixedParts = 256;  // MIME lines, boundaries, line ends
    KRIString text = MessageHeader(fields, date);
    text.Reserve(text.Length() + fields.message.Length() + fields.attachmentPart.Length() + kFixedParts);
    const bool multipart = !fields.attachmentPart.IsEmpty();
    if (multipart) {
        text += KRIString("MIME-Version: 1.0") + kLineEnd;
        text +=
            KRIString("Content-Type: multipart/mixed; boundary=\"") + kBoundary + "\"" + kLineEnd + kLineEnd;
        text += KRIString("--") + kBoundary + kLineEnd;
        // The blank line below ends this part header; a plain message gets an empty
        // line after its header and a second one before the body.
        text += "Content-Type: text/plain; charset=\"us-ascii\"";
    }
    text += kLineEnd;
    text += kLineEnd;
    text += fields.message;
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

KRIString ComposeResend(const KRIMailFields& fields, const KRIString& date, const KRIString& stored) {
    KRIString text = MessageHeader(fields, date);
    const KRIDelimitedList lines(stored, kLineEnd);
    bool inHeader = true;
    for (std::uint32_t i = 0; i < lines.Count(); ++i) {
        KRIString line = lines.Item(i);
        if (line == ".") break;
        if (inHeader && line.IsEmpty()) inHeader = false;
        if (inHeader && IsRebuiltHeader(line)) continue;
        UndoDotStuffLine(line);
        text += line + kLineEnd;
    }
    return Finish(std::move(text));
}

}  // namespace kri

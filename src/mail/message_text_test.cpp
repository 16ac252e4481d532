/*
 * Compares composed messages byte for byte with literals, so a change in header order, spacing or
 * line endings shows up. The message tables start from one plain ASCII message, and each row
 * alters only what it is about. Date and Message-ID are mostly passed in as constants to keep the
 * expected text fixed, and the current date is tested under a frozen clock. The resend tests feed
 * stored text, composed or handwritten, back through ComposeResend, with the CR LF that a stored
 * file has after the data.
 */
#include "mail/message_text.h"

#include <gtest/gtest.h>

#include <string>

#include "datetime/frozen_server_clock.h"
#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

constexpr char kDate[] = "Thu, 05 Jul 2001 14:03:09 -0500";
constexpr char kId[] = "<0123456789ABCDEF0123456789ABCDEF@example.test>";
// A macro, because the compiler joins only literals that stand side by side into one expected
// string. It must hold the same ID as kId.
#define ID_LINE "Message-ID: <0123456789ABCDEF0123456789ABCDEF@example.test>\r\n"

// Reply-To, CC, BCC and the attachment part stay empty, so a row gets those headers or a multipart
// body only by setting them.
KRIMailFields Plain() {
    KRIMailFields fields;
    fields.subject = "Hi";
    fields.from = "s@example.test";
    fields.to = "r@example.test";
    fields.message = "Hello";
    return fields;
}

TEST(ComposeNewMessage, Table) {
    struct Case {
        const char* name;
        void (*change)(KRIMailFields&);
        std::string expected;
    };
    // After ID_LINE, the first CR LF is the empty line that closes the header; the second is one
    // more empty line, which an ASCII body without attachments starts with.
    const Case cases[] = {
        {"plain message", [](KRIMailFields&) {},
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\n"
         "To: r@example.test\r\n" ID_LINE "\r\n\r\nHello\r\n.\r\n"},
        {"every header",
         [](KRIMailFields& f) {
             f.replyTo = "re@x";
             f.cc = "c1@x,c2@x";
             // Has no counterpart in the expected text: a BCC line would show the blind recipients
             // to everyone.
             f.bcc = "b@x";
         },
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: "
         "s@example.test\r\nReply-To: re@x\r\n"
         "To: r@example.test\r\nCC: c1@x,c2@x\r\n" ID_LINE "\r\n\r\nHello\r\n.\r\n"},
        {"empty subject and to",
         [](KRIMailFields& f) {
             // The two empty fields differ in effect: an empty subject drops its line, an empty To
             // still writes "To: ".
             f.subject.Clear();
             f.to.Clear();
         },
         "Date: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\nTo: \r\n" ID_LINE
         "\r\n\r\nHello\r\n.\r\n"},
        {"dot lines are stuffed", [](KRIMailFields& f) { f.message = ".first\r\n.\r\nlast"; },
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\n"
         "To: r@example.test\r\n" ID_LINE "\r\n\r\n..first\r\n..\r\nlast\r\n.\r\n"},
        {"multipart",
         [](KRIMailFields& f) {
             // The attachment part brings its own leading delimiter, so the composer adds just the
             // one before the text and the closing one with two more hyphens.
             f.attachmentPart = "\r\n--Krivane_MIME_Multipart_Delimiter\r\nPART";
         },
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\nTo: "
         "r@example.test\r\n" ID_LINE "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
         "boundary=\"Krivane_MIME_Multipart_Delimiter\"\r\n"
         "\r\n--Krivane_MIME_Multipart_Delimiter\r\nContent-Type: text/plain; "
         "charset=\"us-ascii\"\r\n\r\n"
         "Hello\r\n\r\n--Krivane_MIME_Multipart_Delimiter\r\nPART\r\n"
         "--Krivane_MIME_Multipart_Delimiter--\r\n.\r\n"},
        {"text that is not ASCII",
         [](KRIMailFields& f) {
             // The literal is split before the e because a hexadecimal escape takes in every hex
             // digit that follows it. The second line shows that encoded text is dot-stuffed too:
             // .x is sent as ..x.
             f.message =
                 "Gr\xC3\xBC\xC3\x9F"
                 "e\r\n.x";
         },
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\n"
         "To: r@example.test\r\n" ID_LINE
         "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n\r\nGr=C3=BC=C3=9Fe\r\n..x\r\n.\r\n"},
        {"text that is not ASCII, with attachments",
         [](KRIMailFields& f) {
             // With attachments, the charset and transfer encoding label the text part, while the
             // top header describes only the multipart body.
             f.message = "\xE2\x82\xAC";
             f.attachmentPart = "\r\n--Krivane_MIME_Multipart_Delimiter\r\nPART";
         },
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\nTo: "
         "r@example.test\r\n" ID_LINE "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
         "boundary=\"Krivane_MIME_Multipart_Delimiter\"\r\n"
         "\r\n--Krivane_MIME_Multipart_Delimiter\r\nContent-Type: text/plain; charset=UTF-8\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n\r\n=E2=82=AC\r\n"
         "\r\n--Krivane_MIME_Multipart_Delimiter\r\nPART\r\n--Krivane_MIME_Multipart_Delimiter--"
         "\r\n.\r\n"},
        {"subject and names that are not ASCII",
         [](KRIMailFields& f) {
             f.subject = "Gr\xC3\xBC\xC3\x9F" "e";
             // Only the display name goes into an encoded word; the address in angle brackets must
             // stay as it is to remain usable.
             f.from = "J\xC3\xBCrgen <s@example.test>";
         },
         "Subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\n"
         "From: =?UTF-8?B?SsO8cmdlbg==?= <s@example.test>\r\nTo: r@example.test\r\n" ID_LINE
         "\r\n\r\nHello\r\n.\r\n"},
    };
    for (const Case& c : cases) {
        KRIMailFields fields = Plain();
        c.change(fields);
        EXPECT_EQ(StdString(ComposeNewMessage(fields, kDate, kId)), c.expected) << c.name;
    }
}

TEST(ComposeNewMessage, MakesAMessageIdOfTheSendersDomain) {
    const std::string text = StdString(ComposeNewMessage(Plain(), kDate));
    const std::size_t start = text.find("\r\nMessage-ID: <");
    // Has to stop the test: npos + 47 would wrap round to 46, and the next check would compare
    // unrelated text.
    ASSERT_NE(start, std::string::npos);
    // 47 skips CR LF (2), "Message-ID: " (12), the opening bracket (1) and 32 unique characters.
    // The 16 compared are @example.test (13), the closing bracket and CR LF.
    EXPECT_EQ(text.substr(start + 47, 16), "@example.test>\r\n");
    EXPECT_NE(StdString(ComposeNewMessage(Plain(), kDate)), text);
}

TEST(MailDateNow, FrozenClockTable) {
    struct Case {
        const char* name;
        // Minutes to add to local time to reach UTC: with 300, 14:03 is 19:03 UTC, so offset 2
        // gives 21:03 and offset -8 gives 11:03.
        int bias;
        const char* offset;
        const char* expected;
    };
    const Case cases[] = {
        {"server zone", 300, "", "Thu, 05 Jul 2001 14:03:09 -0500"},
        {"east of the server", 300, "2", "Thu, 05 Jul 2001 21:03:09 +0200"},
        {"west of the server", 300, "-8", "Thu, 05 Jul 2001 11:03:09 -0800"},
        {"half an hour", 0, "5.5", "Thu, 05 Jul 2001 19:33:09 +0530"},
        {"Greenwich", 300, "0", "Thu, 05 Jul 2001 19:03:09 GMT"},
        {"across midnight", 0, "12", "Fri, 06 Jul 2001 02:03:09 +1200"},
    };
    for (const Case& c : cases) {
        FrozenServerClock clock(LocalAt(2001, 7, 5, 14, 3, 9), c.bias);
        // An empty offset means the server's zone and "0" means GMT, so the empty string must not
        // become a zero.
        const KRIDecimal offset = *c.offset ? KRIDecimal(c.offset) : KRIDecimal();
        EXPECT_EQ(StdString(MailDateNow(offset)), c.expected) << c.name;
    }
}

TEST(RecipientList, JoinsToCcAndBcc) {
    KRIMailFields fields = Plain();
    fields.bcc = "hidden@x";
    EXPECT_EQ(StdString(RecipientList(fields)), "r@example.test,,hidden@x");
    EXPECT_EQ(StdString(MessageHeader(fields, kDate)).find("hidden"), std::string::npos);
}

// A stored message (the data sent and CR LF) rebuilds to the very same data.
TEST(ComposeResend, RebuildsTheStoredMessage) {
    struct Case {
        const char* name;
        void (*change)(KRIMailFields&);
    };
    // A body line .a is stored as ..a; stuffing it again without undoing that first would give
    // ...a. The Subject line in the body must survive, since old headers are dropped only up to
    // the first empty line.
    const Case cases[] = {
        {"plain", [](KRIMailFields&) {}},
        {"dot lines",
         [](KRIMailFields& f) { f.message = ".a\r\n..b\r\n.\r\nSubject: in the body"; }},
        {"multipart",
         [](KRIMailFields& f) {
             // The fields still carry the attachment part during the resend, yet the result must
             // equal what was sent: the parts come from the stored text and are not added twice.
             f.attachmentPart = "\r\n--Krivane_MIME_Multipart_Delimiter\r\nX";
         }},
        {"all headers",
         [](KRIMailFields& f) {
             f.replyTo = "re@x";
             f.cc = "c@x";
         }},
        {"not ASCII, folded headers",
         [](KRIMailFields& f) {
             f.subject = std::string(200, 'x').append(" ").append(100, 'y').c_str();
             f.to = "Gr\xC3\xBC\xC3\x9F" "e Aus K\xC3\xB6ln <r@example.test>, many@example.test, "
                    "more@example.test, most@example.test";
             f.message = "\xC3\xA9t\xC3\xA9";
         }},
    };
    for (const Case& c : cases) {
        KRIMailFields fields = Plain();
        c.change(fields);
        const KRIString sent = ComposeNewMessage(fields, kDate);
        EXPECT_EQ(StdString(ComposeResend(fields, kDate, sent + "\r\n", "<unused@x>")),
                  StdString(sent))
            << c.name;
    }
}

TEST(ComposeResend, TakesEditedFieldsAndANewDate) {
    KRIMailFields fields = Plain();
    fields.cc = "old@x";
    const KRIString stored = ComposeNewMessage(fields, kDate, kId) + "\r\n";
    fields.subject = "Edited";
    fields.cc.Clear();
    fields.replyTo = "new@x";
    EXPECT_EQ(StdString(ComposeResend(fields, "Fri, 06 Jul 2001 09:00:00 GMT", stored)),
              "Subject: Edited\r\nDate: Fri, 06 Jul 2001 09:00:00 GMT\r\nFrom: s@example.test\r\n"
              "Reply-To: new@x\r\nTo: r@example.test\r\n" ID_LINE "\r\n\r\nHello\r\n.\r\n");
}

TEST(ComposeResend, HeaderNamesInTheBodyStay) {
    // The stored header has no Message-ID, so the given one goes after its last line, X-Other. The
    // stored closing dot is not taken for body text, so the result still ends in a single dot
    // line.
    const KRIString stored =
        TextOf("Subject: old\r\nX-Other: kept\r\n\r\nto: body line\r\n.\r\n\r\n");
    EXPECT_EQ(StdString(ComposeResend(Plain(), kDate, stored, kId)),
              "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\n"
              "To: r@example.test\r\nX-Other: kept\r\n" ID_LINE "\r\nto: body line\r\n.\r\n");
}

TEST(ComposeResend, DropsTheFoldedRestOfARebuiltHeader) {
    // A line that starts with a space or tab belongs to the header before it: both continuations
    // of Subject go with it, while " too" stays with X-Folded. The stored ID keeps its place and
    // wins over kId.
    const KRIString stored = TextOf(
        "Subject: a long\r\n subject\r\n\tstill\r\nMessage-ID: <k@x>\r\n"
        "X-Folded: kept\r\n too\r\n\r\nbody\r\n.\r\n\r\n");
    EXPECT_EQ(
        StdString(ComposeResend(Plain(), kDate, stored, kId)),
        "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\n"
        "To: r@example.test\r\nMessage-ID: <k@x>\r\nX-Folded: kept\r\n too\r\n\r\nbody\r\n.\r\n");
}

}  // namespace
}  // namespace kri

#include "mail/message_text.h"

#include <gtest/gtest.h>

#include <string>

#include "datetime/frozen_server_clock.h"
#include "crypto/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

constexpr char kDate[] = "Thu, 05 Jul 2001 14:03:09 -0500";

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
    const Case cases[] = {
        {"plain message", [](KRIMailFields&) {},
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\n"
         "To: r@example.test\r\n\r\n\r\nHello\r\n.\r\n"},
        {"every header",
         [](KRIMailFields& f) {
             f.replyTo = "re@x";
             f.cc = "c1@x,c2@x";
             f.bcc = "b@x";
         },
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\nReply-To: re@x\r\n"
         "To: r@example.test\r\nCC: c1@x,c2@x\r\n\r\n\r\nHello\r\n.\r\n"},
        {"empty subject and to",
         [](KRIMailFields& f) {
             f.subject.Clear();
             f.to.Clear();
         },
         "Date: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\nTo: \r\n\r\n\r\nHello\r\n.\r\n"},
        {"dot lines are stuffed", [](KRIMailFields& f) { f.message = ".first\r\n.\r\nlast"; },
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\n"
         "To: r@example.test\r\n\r\n\r\n..first\r\n..\r\nlast\r\n.\r\n"},
        {"multipart",
         [](KRIMailFields& f) { f.attachmentPart = "\r\n--Krivane_MIME_Multipart_Delimiter\r\nPART"; },
         "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\nTo: "
         "r@example.test\r\n"
         "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
         "boundary=\"Krivane_MIME_Multipart_Delimiter\"\r\n"
         "\r\n--Krivane_MIME_Multipart_Delimiter\r\nContent-Type: text/plain; charset=\"us-ascii\"\r\n\r\n"
         "Hello\r\n\r\n--Krivane_MIME_Multipart_Delimiter\r\nPART\r\n"
         "--Krivane_MIME_Multipart_Delimiter--\r\n.\r\n"},
    };
    for (const Case& c : cases) {
        KRIMailFields fields = Plain();
        c.change(fields);
        EXPECT_EQ(StdString(ComposeNewMessage(fields, kDate)), c.expected) << c.name;
    }
}

TEST(MailDateNow, FrozenClockTable) {
    struct Case {
        const char* name;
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
    const Case cases[] = {
        {"plain", [](KRIMailFields&) {}},
        {"dot lines", [](KRIMailFields& f) { f.message = ".a\r\n..b\r\n.\r\nSubject: in the body"; }},
        {"multipart",
         [](KRIMailFields& f) { f.attachmentPart = "\r\n--Krivane_MIME_Multipart_Delimiter\r\nX"; }},
        {"all headers",
         [](KRIMailFields& f) {
             f.replyTo = "re@x";
             f.cc = "c@x";
         }},
    };
    for (const Case& c : cases) {
        KRIMailFields fields = Plain();
        c.change(fields);
        const KRIString sent = ComposeNewMessage(fields, kDate);
        EXPECT_EQ(StdString(ComposeResend(fields, kDate, sent + "\r\n")), StdString(sent)) << c.name;
    }
}

TEST(ComposeResend, TakesEditedFieldsAndANewDate) {
    KRIMailFields fields = Plain();
    fields.cc = "old@x";
    const KRIString stored = ComposeNewMessage(fields, kDate) + "\r\n";
    fields.subject = "Edited";
    fields.cc.Clear();
    fields.replyTo = "new@x";
    EXPECT_EQ(StdString(ComposeResend(fields, "Fri, 06 Jul 2001 09:00:00 GMT", stored)),
              "Subject: Edited\r\nDate: Fri, 06 Jul 2001 09:00:00 GMT\r\nFrom: s@example.test\r\n"
              "Reply-To: new@x\r\nTo: r@example.test\r\n\r\n\r\nHello\r\n.\r\n");
}

TEST(ComposeResend, HeaderNamesInTheBodyStay) {
    const KRIString stored = TextOf("Subject: old\r\nX-Other: kept\r\n\r\nto: body line\r\n.\r\n\r\n");
    EXPECT_EQ(StdString(ComposeResend(Plain(), kDate, stored)),
              "Subject: Hi\r\nDate: Thu, 05 Jul 2001 14:03:09 -0500\r\nFrom: s@example.test\r\n"
              "To: r@example.test\r\nX-Other: kept\r\n\r\nto: body line\r\n.\r\n");
}

}  // namespace
}  // namespace kri

/*
 * Checks what KRIMailRequest does before a message is handed over. Two tests read the gathered
 * values back through Fields; the third takes a request with its required fields set, spoils it in
 * one way, and expects Send to refuse it for that reason. The refusals expected here are returned
 * before Send reaches the outbox or the pool, so the tests need no folder and no mail server.
 */
#include "mail/mail_request.h"

#include <gtest/gtest.h>

#include "foundation/test_bytes.h"
#include "mail/mail_threads.h"

namespace {

using kri::testing::StdString;

// Holds the three fields a new message must have. The server is a port of the local machine, so
// the connection would stay on it if a refusal failed to happen.
KRIMailRequest Complete() {
    KRIMailRequest request("", "");
    request.SetMailServer("127.0.0.1:1");
    request.SetFrom("s@x");
    request.AddTo("r@x");
    return request;
}

TEST(KRIMailRequest, RecipientsAreTrimmedAndJoined) {
    KRIMailRequest request("", "");
    request.AddTo(" a@x\t");
    // Trims to nothing, so no empty item or double comma may appear between the two addresses.
    request.AddTo(" \r\n");
    request.AddTo("b@x\r\n");
    request.AddCc("c@x");
    request.AddBcc("");
    EXPECT_EQ(StdString(request.Fields().to), "a@x,b@x");
    EXPECT_EQ(StdString(request.Fields().cc), "c@x");
    EXPECT_EQ(StdString(request.Fields().bcc), "");
}

TEST(KRIMailRequest, SettersTrimLineEndsAway) {
    KRIMailRequest request("", "");
    request.SetSubject(" Hi\r\n");
    request.SetFrom("s@x\n");
    EXPECT_EQ(StdString(request.Fields().subject), "Hi");
    EXPECT_EQ(StdString(request.Fields().from), "s@x");
}

TEST(KRIMailRequest, SendRefusesWithoutStarting) {
    using Sent = KRIMailRequest::Sent;
    struct Case {
        const char* name;
        void (*change)(KRIMailRequest&);
        Sent sent;
    };
    // Texts with a NUL are given with their length, since a C string would end there: "s@x", the
    // NUL and "y" make 5.
    const Case cases[] = {
        {"no server", [](KRIMailRequest& r) { r.SetMailServer(""); }, Sent::kIncomplete},
        {"a blank server", [](KRIMailRequest& r) { r.SetMailServer(" \t "); }, Sent::kIncomplete},
        {"no from", [](KRIMailRequest& r) { r.SetFrom(""); }, Sent::kIncomplete},
        {"no to",
         [](KRIMailRequest& r) {
             // AddTo can only append, so the recipient from Complete goes away by replacing the
             // whole request; server and sender are set again so that the missing recipient is the
             // sole cause.
             r = KRIMailRequest("", "");
             r.SetMailServer("h");
             r.SetFrom("s@x");
         },
         Sent::kIncomplete},
        {"line break in the subject", [](KRIMailRequest& r) { r.SetSubject("a\r\nBcc: v@x"); },
         Sent::kLineBreak},
        {"line feed in from", [](KRIMailRequest& r) { r.SetFrom("s@x\nRCPT TO: <v@x>"); },
         Sent::kLineBreak},
        {"line break in reply-to", [](KRIMailRequest& r) { r.SetReplyTo("a\rb"); },
         Sent::kLineBreak},
        {"line break in a recipient", [](KRIMailRequest& r) { r.AddTo("a@x\r\nb@x"); },
         Sent::kLineBreak},
        {"line break in cc", [](KRIMailRequest& r) { r.AddCc("a@x\nb"); }, Sent::kLineBreak},
        {"line break in bcc", [](KRIMailRequest& r) { r.AddBcc("a@x\rb"); }, Sent::kLineBreak},
        {"line break in the server", [](KRIMailRequest& r) { r.SetMailServer("h\r\nx"); },
         Sent::kLineBreak},
        {"NUL in the server",
         [](KRIMailRequest& r) { r.SetMailServer(KRIString("127.0.0.1\0x", 11)); },
         Sent::kLineBreak},
        {"NUL in from", [](KRIMailRequest& r) { r.SetFrom(KRIString("s@x\0y", 5)); },
         Sent::kLineBreak},
        {"NUL in reply-to", [](KRIMailRequest& r) { r.SetReplyTo(KRIString("a\0b", 3)); },
         Sent::kLineBreak},
        {"NUL in a recipient", [](KRIMailRequest& r) { r.AddTo(KRIString("a@x\0b@x", 7)); },
         Sent::kLineBreak},
        {"NUL in cc", [](KRIMailRequest& r) { r.AddCc(KRIString("a@x\0", 4)); }, Sent::kLineBreak},
        {"NUL in bcc", [](KRIMailRequest& r) { r.AddBcc(KRIString("\0a@x", 4)); },
         Sent::kLineBreak},
        {"NUL in the subject", [](KRIMailRequest& r) { r.SetSubject(KRIString("Hi\0there", 8)); },
         Sent::kLineBreak},
    };
    for (const Case& c : cases) {
        KRIMailRequest request = Complete();
        c.change(request);
        EXPECT_EQ(request.Send(), c.sent) << c.name;
    }
    // The refused requests may not have left a mail thread running.
    EXPECT_TRUE(kri::WaitForIdleMailThreads(0));
}

}  // namespace

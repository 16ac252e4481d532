#include "mail/smtp_outcome.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;
using testing::TextOf;

TEST(ReplyFailureText, Table) {
    struct Case {
        const char* name;
        std::int32_t code;
        std::string reply;
        std::string expected;
    };
    const Case cases[] = {
        {"table code ignores the words", 550, " No such user here\r\n", "550- Mailbox Unavailable"},
        {"421", 421, " bye\r\n", "421- Service Not Available"},
        {"554", 554, "", "554- Transaction Failed"},
        {"530 not in the table", 530, " 5.7.0 Authentication required\r\n",
         "530- 5.7.0 Authentication required"},
        {"other 4xx keeps the first line", 454, "-TLS not available\r\n454 try later\r\n",
         "454- -TLS not available"},
        {"no code", 0, "garbage\r\n", "Unexpected reply: garbage"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(ReplyFailureText(c.code, TextOf(c.reply))), c.expected) << c.name;
}

TEST(ReplyFailureText, StepsWithTextsOfTheirOwn) {
    struct Case {
        const char* name;
        SmtpStep step;
        std::int32_t code;
        const char* expected;
    };
    const Case cases[] = {
        {"454 to STARTTLS", SmtpStep::kStartTls, 454, "454- TLS Not Available"},
        {"454 to AUTH", SmtpStep::kLogin, 454, "454- Temporary Authentication Failure"},
        {"454 elsewhere", SmtpStep::kAny, 454, "454- words"},
        {"535 to AUTH", SmtpStep::kLogin, 535, "535- Authentication Credentials Invalid"},
        {"534 to AUTH", SmtpStep::kLogin, 534, "534- Authentication Mechanism Too Weak"},
        {"538 to AUTH", SmtpStep::kLogin, 538, "538- Encryption Required For Authentication"},
        {"the classic table holds at every step", SmtpStep::kStartTls, 501,
         "501- Syntax Error In Arguments"},
        {"other codes keep the server's words", SmtpStep::kLogin, 530, "530- words"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(ReplyFailureText(c.code, " words\r\n", c.step)), c.expected) << c.name;
}

TEST(IsNegativeReply, Ranges) {
    EXPECT_FALSE(IsNegativeReply(354));
    EXPECT_TRUE(IsNegativeReply(400));
    EXPECT_TRUE(IsNegativeReply(530));
    EXPECT_TRUE(IsNegativeReply(599));
    EXPECT_FALSE(IsNegativeReply(600));
    EXPECT_FALSE(IsNegativeReply(0));
}

TEST(FailureTexts, NameTheServer) {
    EXPECT_EQ(StdString(DnsLookupFailedText("mail.invalid")), "DNS lookup failed (mail.invalid)");
    EXPECT_EQ(StdString(UnableToConnectText("10.0.0.5:25")),
              "Unable to connect to server (10.0.0.5:25)");
    EXPECT_EQ(StdString(ConnectionLostText("h:2525")), "Connection lost (h:2525)");
    EXPECT_EQ(StdString(NoReplyText("h:25")), "No reply from server (h:25)");
    EXPECT_EQ(StdString(StoppedReadingText("h:25")), "Server stopped reading (h:25)");
    EXPECT_EQ(StdString(UnrequestedReplyText("h:25")), "Unrequested reply from server (h:25)");
    EXPECT_EQ(StdString(TlsNotOfferedText("h:587")), "TLS required but not offered (h:587)");
    EXPECT_EQ(StdString(TlsFailedText("h:465", "certificate has expired")),
              "TLS failed (h:465): certificate has expired");
    EXPECT_EQ(StdString(LoginNotOfferedText("h:587")), "Login required but not offered (h:587)");
    EXPECT_EQ(StdString(Utf8AddressNotOfferedText("h:587")),
              "Non-ASCII address but SMTPUTF8 not offered (h:587)");
    EXPECT_EQ(StdString(InvalidMailServerText("smtp://me:secret@h/x")),
              "Invalid mail server (smtp://me@h/x)");
}

TEST(UnreadableReplyText, NamesTheFault) {
    struct Case {
        ReplyFault fault;
        const char* expected;
    };
    const Case cases[] = {
        {ReplyFault::kNoCode, "Reply without a code from server (h:25)"},
        {ReplyFault::kLineTooLong, "Reply line too long from server (h:25)"},
        {ReplyFault::kTooManyLines, "Reply with too many lines from server (h:25)"},
        {ReplyFault::kMixedCodes, "Reply with mixed codes from server (h:25)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdString(UnreadableReplyText(c.fault, "h:25")), c.expected);
}

}  // namespace
}  // namespace kri

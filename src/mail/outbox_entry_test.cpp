/*
 * Checks the outbox file format in both directions against one sample entry and its exact text.
 * Writing the entry must give that text and reading the text must give the fields back, so the two
 * have to be changed together. The refusal table then damages the sample text in one place per
 * row, so that a row is refused for its own reason alone.
 */
#include "mail/outbox_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;

// Reply-To, CC, BCC and the CA file stay empty to show that empty values still get their lines.
// The log folder is not set, because the file does not hold it.
OutboxEntry Sample() {
    OutboxEntry entry;
    entry.fields.mailServer = "mx.example:2525";
    entry.fields.from = "shop@example.com";
    entry.fields.to = "ann@example.com,bob@example.com";
    entry.fields.subject = "Order 17";
    entry.fields.reportAddress = "http://shop.example/my%20shop/SendMail";
    entry.fields.messageFile = "msg245173158541667";
    entry.fields.moduleFolder = "/srv/module/";
    entry.fields.mailPasswordFile = "secrets/smtp";
    entry.attempt = 3;
    entry.data = "Subject: Order 17\r\n\r\n\r\nHello\r\n..dot\r\n.\r\n";
    return entry;
}

const char kSampleText[] =
    "Quillet outbox 2\r\nServer: mx.example:2525\r\nFrom: shop@example.com\r\nReply-To: \r\n"
    "To: ann@example.com,bob@example.com\r\nCC: \r\nBCC: \r\nSubject: Order 17\r\n"
    "Report: http://shop.example/my%20shop/SendMail\r\nResend: msg245173158541667\r\n"
    "Module: /srv/module/\r\nPassword-File: secrets/smtp\r\nCA-File: \r\nAttempt: 3\r\n\r\n"
    "Subject: Order 17\r\n\r\n\r\nHello\r\n..dot\r\n.\r\n";

TEST(OutboxEntry, WrittenAndReadBack) {
    KRIString text;
    ASSERT_TRUE(EncodeOutboxEntry(Sample(), text));
    EXPECT_EQ(StdString(text), kSampleText);
    OutboxEntry read;
    ASSERT_TRUE(DecodeOutboxEntry(text, "/var/log-folder", read));
    EXPECT_EQ(StdString(read.fields.mailServer), "mx.example:2525");
    EXPECT_EQ(StdString(read.fields.to), "ann@example.com,bob@example.com");
    EXPECT_EQ(StdString(read.fields.replyTo), "");
    EXPECT_EQ(StdString(read.fields.reportAddress), "http://shop.example/my%20shop/SendMail");
    EXPECT_EQ(StdString(read.fields.messageFile), "msg245173158541667");
    // Comes from the argument of the call, not from the text.
    EXPECT_EQ(StdString(read.fields.logFolder), "/var/log-folder");
    EXPECT_EQ(StdString(read.fields.moduleFolder), "/srv/module/");
    EXPECT_EQ(StdString(read.fields.mailPasswordFile), "secrets/smtp");
    EXPECT_EQ(StdString(read.fields.mailCAFile), "");
    EXPECT_EQ(read.attempt, 3u);
    EXPECT_EQ(read.data, Sample().data);
}

// Entries an earlier module left in the outbox, before logins, still go.
TEST(OutboxEntry, AFirstVersionEntryIsReadWithoutLoginFiles) {
    const KRIString text =
        "Quillet outbox 1\r\nServer: mx.example:2525\r\nFrom: shop@example.com\r\nReply-To: \r\n"
        "To: ann@example.com\r\nCC: \r\nBCC: \r\nSubject: Order 17\r\nReport: "
        "http://shop.example/SendMail\r\n"
        "Resend: \r\nAttempt: 1\r\n\r\nHello\r\n.\r\n";
    OutboxEntry read;
    ASSERT_TRUE(DecodeOutboxEntry(text, "/f", read));
    EXPECT_EQ(StdString(read.fields.mailServer), "mx.example:2525");
    EXPECT_EQ(StdString(read.fields.moduleFolder), "");
    EXPECT_EQ(StdString(read.data), "Hello\r\n.\r\n");
    // Version 1 with the lines of version 2 is no entry of either.
    const std::string mixed = std::string(kSampleText).replace(0, 16, "Quillet outbox 1");
    // The version line replaced above is 16 characters long. For version 1 the reader skips the
    // three login lines, so after Resend it expects "Attempt: " and meets "Module: " instead.
    EXPECT_FALSE(
        DecodeOutboxEntry(KRIString(mixed.data(), std::uint32_t(mixed.size())), "/f", read));
}

TEST(OutboxEntry, AValueWithALineBreakIsNotWritten) {
    // Written as it is, the first value would end the Subject line after a, and the reader would
    // meet Resend where Report is due. A lone CR or LF ends no line for the reader but is refused
    // as well.
    for (const char* subject : {"a\r\nResend: msg1", "a\nb", "a\rb"}) {
        OutboxEntry entry = Sample();
        entry.fields.subject = subject;
        KRIString text;
        EXPECT_FALSE(EncodeOutboxEntry(entry, text)) << subject;
    }
}

TEST(OutboxEntry, AnythingElseIsNoEntry) {
    const std::string sample = kSampleText;
    // Changes the first match only: "CC: " with an empty value also occurs inside the BCC line,
    // but the CC line comes first. The text in from must occur in the sample, since replace throws
    // when given npos.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = sample;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // Ten digits are refused for their length, although 1234567890 would fit 32 bits. Cutting 3
    // characters takes off the final dot line, so the data ends in ..dot and CR LF. With the empty
    // line gone, the reader meets the data's own Subject line in its place.
    const Case cases[] = {
        {"another version", replaced("Quillet outbox 2", "Quillet outbox 3")},
        {"a login line missing", replaced("CA-File: \r\n", "")},
        {"a line missing", replaced("CC: \r\n", "")},
        {"lines out of order", replaced("CC: \r\nBCC: \r\n", "BCC: \r\nCC: \r\n")},
        {"attempt 0", replaced("Attempt: 3", "Attempt: 0")},
        {"an attempt with a leading zero", replaced("Attempt: 3", "Attempt: 03")},
        {"an attempt of ten digits", replaced("Attempt: 3", "Attempt: 1234567890")},
        {"an attempt that is no number", replaced("Attempt: 3", "Attempt: 3x")},
        {"no empty line after the envelope", replaced("Attempt: 3\r\n\r\n", "Attempt: 3\r\n")},
        {"data cut short", sample.substr(0, sample.size() - 3)},
        {"a resend of a path", replaced("Resend: msg245173158541667", "Resend: ../../etc/passwd")},
        {"a resend of no stored name",
         replaced("Resend: msg245173158541667", "Resend: report_secret.key")},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        OutboxEntry entry;
        EXPECT_FALSE(
            DecodeOutboxEntry(KRIString(c.text.data(), std::uint32_t(c.text.size())), "/f", entry))
            << c.name;
    }
}

}  // namespace
}  // namespace kri

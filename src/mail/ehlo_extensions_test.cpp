/*
 * Feeds whole reply texts to ParseEhloExtensions and compares all five flags for each. The rows
 * cover both spellings of AUTH, letter case, line ends and blanks, and words that look like a
 * keyword but must set nothing. Flags expected to be false are checked too, so a row also fails
 * when a line sets more than it should.
 */
#include "mail/ehlo_extensions.h"

#include <gtest/gtest.h>

namespace kri {
namespace {

TEST(ParseEhloExtensions, Table) {
    struct Case {
        const char* name;
        const char* replyText;  // as the connection gives it: the first line's code removed
        bool startTls, authPlain, authLogin, eightBitMime, smtpUtf8;
    };
    // The five values follow the order of the fields in Case: in the lower case row, true, false,
    // true, false, false means STARTTLS and LOGIN. In "AUTH=CRAM-MD5 LOGIN" the first mechanism is
    // cut from the keyword and LOGIN is the next word, so only authLogin is set.
    const Case cases[] = {
        {"greeting only", " mail.example\r\n", false, false, false, false, false},
        {"the usual submission server",
         "-mail.example\r\n250-PIPELINING\r\n250-STARTTLS\r\n250-AUTH PLAIN "
         "LOGIN\r\n250-8BITMIME\r\n"
         "250 SMTPUTF8\r\n",
         true, true, true, true, true},
        {"lower case, bare LF", "-x\n250-starttls\n250 auth login\n", true, false, true, false,
         false},
        {"older AUTH= spelling", "-x\r\n250 AUTH=PLAIN\r\n", false, true, false, false, false},
        {"AUTH= with further mechanisms", "-x\r\n250 AUTH=CRAM-MD5 LOGIN\r\n", false, false, true,
         false, false},
        {"mechanisms we do not speak", "-x\r\n250 AUTH CRAM-MD5 XOAUTH2\r\n", false, false, false,
         false, false},
        {"tab between words", "-x\r\n250 AUTH\tPLAIN\r\n", false, true, false, false, false},
        // The greeting line names the server, never an extension.
        {"keyword in the greeting line", " STARTTLS AUTH PLAIN\r\n", false, false, false, false,
         false},
        {"keyword with a suffix", "-x\r\n250-STARTTLSX\r\n250 8BITMIMEY\r\n", false, false, false,
         false, false},
        {"mechanism outside AUTH", "-x\r\n250 SIZE PLAIN\r\n", false, false, false, false, false},
        {"empty lines", "-x\r\n250-\r\n250 \r\n", false, false, false, false, false},
    };
    // These checks do not end the test, so one run shows every wrong flag of every row.
    for (const Case& c : cases) {
        const EhloExtensions found = ParseEhloExtensions(c.replyText);
        EXPECT_EQ(found.startTls, c.startTls) << c.name;
        EXPECT_EQ(found.authPlain, c.authPlain) << c.name;
        EXPECT_EQ(found.authLogin, c.authLogin) << c.name;
        EXPECT_EQ(found.eightBitMime, c.eightBitMime) << c.name;
        EXPECT_EQ(found.smtpUtf8, c.smtpUtf8) << c.name;
    }
}

}  // namespace
}  // namespace kri

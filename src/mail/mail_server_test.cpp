/*
 * Two table tests for the mail server forms. The first parses a text and compares security, user,
 * host and port, or checks that a refused text leaves the output's user alone; the second compares
 * the text left after a password is cut. Rows do not depend on one another, and a failure prints
 * the row's name or text.
 */
#include "mail/mail_server.h"

#include <gtest/gtest.h>

#include "foundation/test_bytes.h"

namespace kri {
namespace {

using testing::StdString;

TEST(ParseMailServer, Table) {
    constexpr MailSecurity kPlain = MailSecurity::kPlain;
    constexpr MailSecurity kStartTls = MailSecurity::kStartTls;
    constexpr MailSecurity kImplicit = MailSecurity::kImplicitTls;
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        MailSecurity security;
        const char* user;
        const char* host;
        std::uint16_t port;
    };
    // In refused rows the fields after ok are fillers that are not compared. Where an accepted
    // text gives no port, the expected 25, 587 or 465 is the default of its form.
    const Case cases[] = {
        {"plain host", "mail.example.com", true, kPlain, "", "mail.example.com", 25},
        {"plain host and port", "127.0.0.1:2525", true, kPlain, "", "127.0.0.1", 2525},
        {"plain form keeps an @ in the host", "me@mail.example", true, kPlain, "",
         "me@mail.example", 25},
        {"submission by default", "smtp://mail.example.com", true, kStartTls, "",
         "mail.example.com", 587},
        {"implicit TLS by default", "smtps://mail.example.com", true, kImplicit, "",
         "mail.example.com", 465},
        {"scheme in capitals", "SMTPS://h:2465", true, kImplicit, "", "h", 2465},
        {"user and port", "smtp://site@h:2587", true, kStartTls, "site", "h", 2587},
        {"user that is an address", "smtp://me@example.com@smtp.example", true, kStartTls,
         "me@example.com", "smtp.example", 587},
        {"escaped user", "smtps://me%40example.com@h", true, kImplicit, "me@example.com", "h", 465},
        {"escape in lower case", "smtp://a%2fb@h", true, kStartTls, "a/b", "h", 587},
        {"one closing slash", "smtp://h:25/", true, kStartTls, "", "h", 25},
        {"a password is refused", "smtp://me:secret@h", false, kPlain, "", "", 0},
        {"an escaped colon is a user's", "smtp://me%3Ax@h", true, kStartTls, "me:x", "h", 587},
        {"empty user", "smtp://@h", false, kPlain, "", "", 0},
        {"broken escape", "smtp://me%4@h", false, kPlain, "", "", 0},
        {"escape of no hex", "smtp://me%zz@h", false, kPlain, "", "", 0},
        {"escaped line feed", "smtp://me%0Ax@h", false, kPlain, "", "", 0},
        {"escaped NUL", "smtp://me%00@h", false, kPlain, "", "", 0},
        {"path", "smtp://h/path", false, kPlain, "", "", 0},
        {"query", "smtp://h?x=1", false, kPlain, "", "", 0},
        {"scheme alone", "smtp://", false, kPlain, "", "", 0},
        {"user without host", "smtp://me@", false, kPlain, "", "", 0},
        {"bad port", "smtps://h:0", false, kPlain, "", "", 0},
        {"unknown scheme", "smtpx://h", false, kPlain, "", "", 0},
    };
    for (const Case& c : cases) {
        MailServer out;
        // A marker with two uses: a refused text must leave it, and an accepted text without a
        // user must replace it with the empty text, since the whole result is copied over.
        out.user = "unchanged";
        // Fatal on a mismatch, because the checks below depend on which way the parse went.
        ASSERT_EQ(ParseMailServer(c.text, out), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(StdString(out.user), "unchanged") << c.name;
            continue;
        }
        EXPECT_EQ(out.security, c.security) << c.name;
        EXPECT_EQ(StdString(out.user), c.user) << c.name;
        EXPECT_EQ(StdString(out.address.host), c.host) << c.name;
        EXPECT_EQ(out.address.port, c.port) << c.name;
    }
}

TEST(WithoutPassword, Table) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // The cut runs from the first colon after the scheme up to the last "@", so "me:s:e@c@r@h"
    // becomes "me@h" although the password itself holds both characters. A text without a scheme
    // comes back unchanged.
    const Case cases[] = {
        {"smtp://me:secret@h:587", "smtp://me@h:587"},
        {"SMTPS://me:s:e@c@r@h", "SMTPS://me@h"},
        {"smtp://me@h:587", "smtp://me@h:587"},
        {"smtp://h:587", "smtp://h:587"},
        {"me:secret@h", "me:secret@h"},  // no scheme: a plain host, named as it is
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StdString(WithoutPassword(c.text)), c.shown) << c.text;
}

}  // namespace
}  // namespace kri

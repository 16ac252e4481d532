// The edit screen and its save.
#include "tags/failed_mail_edit.h"

#include "tags/admin_test_fixture.h"

namespace kri {
namespace {

using test::AdminDesk;
using test::LogRecord;

std::string Area(const std::string& label, const std::string& name, const std::string& value) {
    return "\r\n<tr><td align=\"right\">" + label +
           "</td><td><textarea rows=\"2\" cols=\"30\" name=\"" + name + "\" wrap=\"soft\">" +
           value + "</textarea></td></tr>";
}

TEST(FailedMailEdit, FormShowsTheRecordEscaped) {
    AdminDesk desk;
    desk.Seed(2);
    desk.database.Insert(test::kLogName,
                         LogRecord("245173158541699", {{"Subject", "</textarea><script>x</script>"},
                                                       {"CC", "c@x"},
                                                       {"ReplyTo", "r@x"},
                                                       {"BCC", "b@x"}}));
    desk.Post(
        {{"kriSendMailAction", "edit"}, {"kriSendMailRecordID", "3"}, {"kriSendMailPage", "2"}});
    EXPECT_EQ(desk.Run(), code::kOk);
    const std::string expected =
        "\r\n<form method=\"post\" action=\"/admin/mail.html\">"
        "\r\n<p>Make any changes and select the &quot;Save&quot; button:</p>"
        "\r\n<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\">"
        "\r\n<tr bgcolor=\"#999999\"><th>Header</th><th>Value</th></tr>" +
        Area(" SMTP Server:", "kriSendMailSMTPServer", "smtp.example") +
        Area(" From:", "kriSendMailFrom", "shop@example.com") +
        Area(" Reply-To:", "kriSendMailReplyTo", "r@x") +
        Area(" To:", "kriSendMailTo", "ann@example.com") + Area(" CC:", "kriSendMailCC", "c@x") +
        Area(" BCC:", "kriSendMailBCC", "b@x") +
        Area(" Subject:", "kriSendMailSubject", "&lt;/textarea&gt;&lt;script&gt;x&lt;/script&gt;") +
        "\r\n</table>"
        "<input type=\"hidden\" name=\"kriSendMailRecordID\" value=\"3\">"
        "<input type=\"hidden\" name=\"kriSendMailMessageID\" value=\"245173158541699\">"
        "<input type=\"hidden\" name=\"kriSendMailPage\" value=\"2\">"
        "\r\n<p><input type=\"submit\" name=\"kriSendMailAction\" value=\"Save\"> "
        "<input type=\"submit\" name=\"kriSendMailAction\" value=\"Cancel\"></p></form>";
    EXPECT_NE(desk.html.find(expected), std::string::npos) << desk.html;
}

TEST(FailedMailEdit, StoredBodyShownAsText) {
    struct Case {
        const char* name;
        std::string stored;  // the message file
        std::string shown;   // between <pre> and </pre>
    } cases[] = {
        {"header zone skipped, stops at the end line",
         "Subject: s\r\nTo: t@x\r\n\r\nHello\r\nagain\r\n.\r\nafter\r\n", "Hello\r\nagain\r\n"},
        {"a script in the body", "Subject: s\r\n\r\n<script>alert(1)</script>\r\n.\r\n",
         "&lt;script&gt;alert(1)&lt;/script&gt;\r\n"},
        {"the end of the pre block and a reference", "Subject: s\r\n\r\n</pre><b>&amp;\"'\r\n.\r\n",
         "&lt;/pre&gt;&lt;b&gt;&amp;amp;&quot;&#39;\r\n"},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(1);
        desk.folder.Write("msg245173158541600", c.stored);
        desk.Post({{"kriSendMailAction", "Edit"},
                   {"kriSendMailRecordID", "1"},
                   {"kriSendMailMessageID", "245173158541600"},
                   {"kriSendMailPage", "1"}});
        EXPECT_EQ(desk.Run(), code::kOk) << c.name;
        const std::string pre = "<p>Message text:</p>\r\n<pre>" + c.shown + "</pre>";
        EXPECT_NE(desk.html.find(pre), std::string::npos) << c.name << "\n" << desk.html;
    }
}

TEST(FailedMailEdit, RecordThatCannotBeFound) {
    struct Case {
        const char* name;
        const char* record;  // null: not posted
        bool moves;          // whether the id reaches a record move
        std::string message;
    } cases[] = {
        {"a number no record has", "9", true,
         "The database system was unable to move to the requested record in the "
         "&quot;__KRIDB__SendMail_Log__&quot; database."},
        {"not posted is record 0", nullptr, true,
         "The database system was unable to move to the requested record in the "
         "&quot;__KRIDB__SendMail_Log__&quot; database."},
        {"not a number", "1 OR 1", false, "The record ID could not be found."},
        {"beyond 32 bits", "4294967297", false, "The record ID could not be found."},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(2);
        desk.Post({{"kriSendMailAction", "Edit"}});
        if (c.record) desk.Post({{"kriSendMailRecordID", c.record}});
        EXPECT_NE(desk.Run(), code::kOk) << c.name;
        ASSERT_EQ(desk.host.Errors().size(), 1u) << c.name;
        EXPECT_EQ(desk.host.Errors()[0].first, c.message) << c.name;
        EXPECT_EQ(desk.html, "") << c.name;
        EXPECT_EQ(desk.host.CallsOf(code::kMoveToRecord).size(), c.moves ? 1u : 0u) << c.name;
    }
}

TEST(FailedMailEdit, SaveStoresThePostedHeadersAndListsThePage) {
    AdminDesk desk;
    desk.Seed(12);
    desk.Post({{"kriSendMailAction", "Save"},
               {"kriSendMailRecordID", "11"},
               {"kriSendMailPage", "2"},
               {"kriSendMailSMTPServer", "mx.fixed:2525"},
               {"kriSendMailFrom", "new@x"},
               {"kriSendMailReplyTo", ""},
               {"kriSendMailTo", "t1@x,t2@x"},
               {"kriSendMailCC", "cc@x"},
               {"kriSendMailBCC", "bcc@x"},
               {"kriSendMailSubject", "Fixed <b>"}});
    EXPECT_EQ(desk.Run(), code::kOk);
    const auto values = desk.database.Records(test::kLogName).at(10).values;
    EXPECT_EQ(values.at("SMTP Server"), "mx.fixed:2525");
    EXPECT_EQ(values.at("From"), "new@x");
    EXPECT_EQ(values.at("To"), "t1@x,t2@x");
    EXPECT_EQ(values.at("CC"), "cc@x");
    EXPECT_EQ(values.at("BCC"), "bcc@x");
    EXPECT_EQ(values.at("Subject"), "Fixed <b>");
    EXPECT_EQ(values.at("Info"), "550- mailbox unavailable") << "not edited";
    EXPECT_NE(desk.html.find("<input type=\"hidden\" name=\"kriSendMailPage\" value=\"2\">"),
              std::string::npos);
    EXPECT_NE(desk.html.find("Fixed &lt;b&gt;"), std::string::npos);
}

TEST(FailedMailEdit, APasswordTypedIntoTheServerIsNotKept) {
    AdminDesk desk;
    desk.Seed(1);
    desk.Post({{"kriSendMailAction", "Save"},
               {"kriSendMailRecordID", "1"},
               {"kriSendMailPage", "1"},
               {"kriSendMailSMTPServer", "smtp://site:hunter2@mx.example:587"}});
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_EQ(desk.database.Records(test::kLogName).at(0).values.at("SMTP Server"),
              "smtp://site@mx.example:587");
    EXPECT_EQ(desk.html.find("hunter2"), std::string::npos);
}

TEST(FailedMailEdit, FailedSaveIsReported) {
    struct Case {
        std::uint32_t failing;
        std::string message;
    } cases[] = {
        {code::kFieldSetValue,
         "The database system was unable to set the field values in the "
         "&quot;__KRIDB__SendMail_Log__&quot; database."},
        {code::kRecordUpdate,
         "The database system was unable to update a record to the "
         "&quot;__KRIDB__SendMail_Log__&quot; database."},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(1);
        desk.Post({{"kriSendMailAction", "Save"},
                   {"kriSendMailRecordID", "1"},
                   {"kriSendMailFrom", "new@x"}});
        desk.host.Fail(c.failing);
        EXPECT_EQ(desk.Run(), code::kUnknownError) << c.message;
        EXPECT_EQ(desk.host.Errors(),
                  (test::FakeHost::Pairs{
                      {c.message, "Contact the system administrator and report this problem."}}));
        EXPECT_EQ(desk.host.LogLines(), std::vector<std::string>{c.message});
        EXPECT_EQ(desk.database.Records(test::kLogName).at(0).values.at("From"),
                  "shop@example.com");
    }
}

}  // namespace
}  // namespace kri

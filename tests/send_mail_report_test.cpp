// The failed-mail loop through the loaded module with real peers on 127.0.0.1: a message
// the SMTP server refuses is stored as a file and reported by the mail thread to the web
// server; the report, handed to the module's action, makes the log record; a resend
// from the administration delivers it and its "S" report removes the record; Delete
// removes record and file. Reports without the thread's token change nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "support/failed_mail_records.h"
#include "support/mail_room.h"

namespace kri {
namespace {

using test::FakeHost;
using test::HttpSink;
using test::kLogName;
using test::MailRoom;

const std::string kRefused =
    "kriSendMail: a status report without a valid token was refused; the failed-mail "
    "log is unchanged.";

std::vector<std::string> Names(const HttpSink::Fields& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    return names;
}

std::string Field(const HttpSink::Request& report, const std::string& name) {
    for (const auto& [key, value] : report.fields)
        if (key == name) return value;
    return "";
}

// Sends a message the refusing server fails and returns the thread's report.
HttpSink::Request FailOneMessage(MailRoom& room) {
    room.smtp.Refuse(true);
    auto host = room.MailTag();
    host->Param("subject", "Order 17").Param("cc", "cc@example.com");
    EXPECT_EQ(room.Serve(*host), code::kOk);
    EXPECT_TRUE(room.web.Received().WaitFor(1));
    return room.web.Received().All().at(0);
}

// An admin page request posting fields.
std::unique_ptr<FakeHost> AdminPost(MailRoom& room, const FakeHost::Pairs& fields) {
    auto host = room.Page();
    host->Tag("kriSendMail").Param("mode", "admin");
    for (const auto& [name, value] : fields) host->PostArg(name, value);
    return host;
}

TEST(SendMailReport, FailedMessageIsStoredReportedAndLogged) {
    MailRoom room;
    const HttpSink::Request report = FailOneMessage(room);
    EXPECT_EQ(report.method, "POST");
    EXPECT_EQ(report.path, "/shop/SendMail");
    EXPECT_EQ(Names(report.fields),
              (std::vector<std::string>{"MessageID", "Status", "SMTPServer", "From", "ReplyTo",
                                        "To", "CC", "BCC", "Subject", "Info", "Token"}));
    const std::string file = Field(report, "MessageID");
    EXPECT_EQ(room.MessageFiles(), std::vector<std::string>{file});

    EXPECT_EQ(room.Deliver(report), code::kOk);
    const auto records = room.database.Records(kLogName);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ("msg" + records[0].values.at("Message ID"), file);
    EXPECT_EQ(records[0].values.at("Status"), "F");
    EXPECT_EQ(records[0].values.at("Attempts"), "1");
    EXPECT_EQ(records[0].values.at("Subject"), "Order 17");
    EXPECT_EQ(records[0].values.at("CC"), "cc@example.com");
    EXPECT_EQ(records[0].values.at("Info"), Field(report, "Info"));
    EXPECT_EQ(records[0].values.at("Info").substr(0, 3), "550");
    EXPECT_EQ(room.database.Layout(kLogName), test::LogLayout())
        << "the first report made the layout";
}

TEST(SendMailReport, ReportsWithoutTheThreadsTokenChangeNothing) {
    MailRoom room;
    const HttpSink::Request sealed = FailOneMessage(room);
    struct Case {
        const char* name;
        void (*change)(HttpSink::Request&);
    } cases[] = {
        {"no token", [](HttpSink::Request& r) { r.fields.pop_back(); }},
        {"an empty token", [](HttpSink::Request& r) { r.fields.back().second = ""; }},
        {"a made-up token",
         [](HttpSink::Request& r) { r.fields.back().second = std::string(40, 'a'); }},
        {"a changed subject", [](HttpSink::Request& r) { r.fields[8].second = "Something else"; }},
        {"a changed status", [](HttpSink::Request& r) { r.fields[1].second.assign(1, 'S'); }},
        {"a field added",
         [](HttpSink::Request& r) {
             r.fields.insert(r.fields.begin(), {"Extra", "1"});
         }},
    };
    for (const Case& c : cases) {
        HttpSink::Request forged = sealed;
        c.change(forged);
        auto host = room.Page();
        for (const auto& [name, value] : forged.fields) host->PostArg(name, value);
        EXPECT_EQ(room.Act(*host), code::kOk) << c.name;
        EXPECT_EQ(host->LogLines(), std::vector<std::string>{kRefused}) << c.name;
        EXPECT_TRUE(room.database.Records(kLogName).empty()) << c.name;
        EXPECT_TRUE(host->CallsOf(code::kDatabaseOpen).empty())
            << c.name << ": the log is not even opened";
    }
    EXPECT_EQ(room.Deliver(sealed), code::kOk);
    EXPECT_EQ(room.database.Records(kLogName).size(), 1u) << "the sealed one still counts";
}

TEST(SendMailReport, ResendAfterTheServerIsFixedDeliversAndClears) {
    MailRoom room;
    const HttpSink::Request report = FailOneMessage(room);
    ASSERT_EQ(room.Deliver(report), code::kOk);
    const std::string id = room.database.Records(kLogName).at(0).values.at("Message ID");

    room.smtp.Refuse(false);
    auto host = AdminPost(room, {{"kriSendMailAction", "Send"},
                                 {"kriSendMailRecordID", "1"},
                                 {"kriSendMailMessageID", id},
                                 {"kriSendMailPage", "1"}});
    EXPECT_EQ(room.Serve(*host), code::kOk);
    EXPECT_NE(host->Output().find(
                  "<b>The message is now being resent.  If successful, the message will be "
                  "removed from the list.</b>"),
              std::string::npos);
    ASSERT_TRUE(room.smtp.Received().WaitFor(1));
    const std::string data = room.smtp.Received().All().at(0).data;
    EXPECT_NE(data.find("Subject: Order 17\r\n"), std::string::npos);
    EXPECT_NE(data.find("\r\n\r\nHello"), std::string::npos) << data;
    EXPECT_EQ(room.smtp.Received().All().at(0).recipients,
              (std::vector<std::string>{"ann@example.com", "cc@example.com"}));

    ASSERT_TRUE(room.web.Received().WaitFor(2));
    const HttpSink::Request resent = room.web.Received().All().at(1);
    EXPECT_EQ(Names(resent.fields), (std::vector<std::string>{"MessageID", "Status", "Token"}));
    EXPECT_EQ(Field(resent, "Status"), "S");
    EXPECT_EQ(room.Deliver(resent), code::kOk);
    EXPECT_TRUE(room.database.Records(kLogName).empty());
    EXPECT_TRUE(room.MessageFiles().empty());
}

TEST(SendMailReport, ResendThatFailsAgainCountsAnAttempt) {
    MailRoom room;
    const HttpSink::Request report = FailOneMessage(room);
    ASSERT_EQ(room.Deliver(report), code::kOk);
    const std::string id = room.database.Records(kLogName).at(0).values.at("Message ID");
    auto host = AdminPost(room, {{"kriSendMailAction", "Send"},
                                 {"kriSendMailRecordID", "1"},
                                 {"kriSendMailMessageID", id},
                                 {"kriSendMailPage", "1"}});
    EXPECT_EQ(room.Serve(*host), code::kOk);
    ASSERT_TRUE(room.web.Received().WaitFor(2));
    const HttpSink::Request again = room.web.Received().All().at(1);
    EXPECT_EQ(Field(again, "MessageID"), "msg" + id);
    EXPECT_EQ(room.Deliver(again), code::kOk);
    EXPECT_EQ(room.database.Records(kLogName).at(0).values.at("Attempts"), "2");
    EXPECT_EQ(room.MessageFiles(), std::vector<std::string>{"msg" + id});
}

TEST(SendMailReport, AReportPostedAgainChangesNothing) {
    MailRoom room;
    const HttpSink::Request first = FailOneMessage(room);
    ASSERT_EQ(room.Deliver(first), code::kOk);
    EXPECT_EQ(room.Deliver(first), code::kOk);
    ASSERT_EQ(room.database.Records(kLogName).size(), 1u);
    EXPECT_EQ(room.database.Records(kLogName).at(0).values.at("Attempts"), "1")
        << "the replay counted nothing";

    const std::string id = room.database.Records(kLogName).at(0).values.at("Message ID");
    auto resend = AdminPost(room, {{"kriSendMailAction", "Send"},
                                   {"kriSendMailRecordID", "1"},
                                   {"kriSendMailMessageID", id},
                                   {"kriSendMailPage", "1"}});
    EXPECT_EQ(room.Serve(*resend), code::kOk);
    ASSERT_TRUE(room.web.Received().WaitFor(2));
    const HttpSink::Request second = room.web.Received().All().at(1);
    for (int post = 0; post < 3; ++post) EXPECT_EQ(room.Deliver(second), code::kOk) << post;
    EXPECT_EQ(room.Deliver(first), code::kOk);
    EXPECT_EQ(room.database.Records(kLogName).at(0).values.at("Attempts"), "2")
        << "the second attempt counted once, the first one's report no more";
}

TEST(SendMailReport, TwoResendsAtOnceDeliverOnce) {
    MailRoom room;
    const HttpSink::Request report = FailOneMessage(room);
    ASSERT_EQ(room.Deliver(report), code::kOk);
    const std::string id = room.database.Records(kLogName).at(0).values.at("Message ID");
    room.smtp.Refuse(false);
    // The first resend is still waiting for the greeting when the second is posted.
    // How long the greeting is held back, and how long a second delivery is watched for.
    constexpr int kGreetingDelayMs = 1500;
    constexpr auto kSecondDeliveryWatch = std::chrono::milliseconds(2000);
    room.smtp.DelayGreeting(kGreetingDelayMs);
    const FakeHost::Pairs send = {{"kriSendMailAction", "Send"},
                                  {"kriSendMailRecordID", "1"},
                                  {"kriSendMailMessageID", id},
                                  {"kriSendMailPage", "1"}};
    auto first = AdminPost(room, send);
    auto second = AdminPost(room, send);
    EXPECT_EQ(room.Serve(*first), code::kOk);
    EXPECT_EQ(room.Serve(*second), code::kUnknownError);
    FakeHost& refused = *second;
    EXPECT_EQ(
        refused.Errors(),
        (FakeHost::Pairs{{"The mail could not be sent.",
                          "The message is being resent already; the list shows the outcome once "
                          "that resend is done."}}));
    EXPECT_EQ(refused.Output(), "");
    ASSERT_TRUE(room.smtp.Received().WaitFor(1));
    ASSERT_TRUE(room.web.Received().WaitFor(2));
    EXPECT_EQ(room.Deliver(room.web.Received().All().at(1)), code::kOk);
    EXPECT_FALSE(room.smtp.Received().WaitFor(2, kSecondDeliveryWatch)) << "delivered once";
    EXPECT_TRUE(room.database.Records(kLogName).empty());
}

TEST(SendMailReport, DeleteRemovesRecordAndFile) {
    MailRoom room;
    const HttpSink::Request report = FailOneMessage(room);
    ASSERT_EQ(room.Deliver(report), code::kOk);
    const std::string id = room.database.Records(kLogName).at(0).values.at("Message ID");
    const FakeHost::Pairs chosen = {
        {"kriSendMailRecordID", "1"}, {"kriSendMailMessageID", id}, {"kriSendMailPage", "1"}};

    FakeHost::Pairs no = chosen;
    no.insert(no.end(),
              {{"kriSendMailAction", "DeleteMessage"}, {"kriSendMailConfirmation", "No"}});
    auto keep = AdminPost(room, no);
    EXPECT_EQ(room.Serve(*keep), code::kOk);
    EXPECT_EQ(room.database.Records(kLogName).size(), 1u);
    EXPECT_EQ(room.MessageFiles().size(), 1u);

    FakeHost::Pairs yes = chosen;
    yes.insert(yes.end(),
               {{"kriSendMailAction", "DeleteMessage"}, {"kriSendMailConfirmation", "Yes"}});
    auto remove = AdminPost(room, yes);
    EXPECT_EQ(room.Serve(*remove), code::kOk);
    EXPECT_TRUE(room.database.Records(kLogName).empty());
    EXPECT_TRUE(room.MessageFiles().empty());
    EXPECT_EQ(remove->Output(), "No failed mail.");
}

TEST(SendMailReport, EditShowsTheStoredText) {
    MailRoom room;
    const HttpSink::Request report = FailOneMessage(room);
    ASSERT_EQ(room.Deliver(report), code::kOk);
    auto host = AdminPost(
        room,
        {{"kriSendMailAction", "Edit"}, {"kriSendMailRecordID", "1"}, {"kriSendMailPage", "1"}});
    EXPECT_EQ(room.Serve(*host), code::kOk);
    EXPECT_NE(host->Output().find("Message text:</p>\r\n<pre>\r\nHello\r\n</pre>"),
              std::string::npos)
        << host->Output();
}

TEST(SendMailReport, FixedFailedMailModeResendsItsFile) {
    MailRoom room;
    room.data.Write("msg2451812700405",
                    "Subject: Old\r\nFrom: a@x\r\nTo: b@x\r\n\r\n\r\nStored\r\n.\r\n\r\n");
    auto host = room.Page();
    host->Tag("kriSendMail").Param("mode", "sendFailedMail");
    EXPECT_EQ(room.Serve(*host), code::kOk);
    EXPECT_EQ(host->Output(), "");
    ASSERT_TRUE(room.web.Received().WaitFor(1));
    EXPECT_EQ(Field(room.web.Received().All().at(0), "MessageID"), "msg2451812700405");
    EXPECT_EQ(room.database.Layout(kLogName).size(), 11u) << "the mode opened the log";
}

}  // namespace
}  // namespace kri

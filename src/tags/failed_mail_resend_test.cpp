// Resending a logged message from the administration: the stored file is the record's
// own, a missing file or a resend under way sends nothing and says why, and the message
// waits in the outbox as its record's next attempt. The mail work is stopped for these
// cases, so a resend stays in the outbox instead of going to a server.
#include "tags/failed_mail_resend.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "mail/mail_threads.h"
#include "tags/admin_test_fixture.h"

namespace kri {
namespace {

using test::AdminDesk;

const std::string kNotice = "The message is now being resent.";

// Ample for the stop of the mail work to end every mail thread.
constexpr std::uint32_t kStopWaitMs = 9000;

class FailedMailResend : public ::testing::Test {
 protected:
    void SetUp() override { WaitForMailThreads(kStopWaitMs); }
    void TearDown() override { ResumeMailThreads(); }
};

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FailedMailResend, TheMessageSentIsTheRecordsOwn) {
    const std::string chosen = "msg245173158541601";
    const std::string waiting = "outbox/" + chosen + ".out";
    struct Case {
        const char* name;
        const char* record;     // null: not posted
        const char* messageId;  // null: not posted
        bool stored;            // the record's file is in the data folder
        bool underWay;          // a resend of it waits in the outbox already
        std::uint32_t result;
        std::string error;  // the message and explanation, "" for none
    } cases[] = {
        {"the record's own id", "2", "245173158541601", true, false, code::kOk, ""},
        {"an absent id", "2", nullptr, true, false, code::kOk, ""},
        {"an empty id", "2", "", true, false, code::kOk, ""},
        {"another message's id", "2", "245173158541600", true, false, code::kNotFound,
         "The message ID does not belong to the record. Please select an existing message."},
        {"no record id", nullptr, "245173158541601", true, false, code::kNotFound,
         "The record ID could not be found. Please select an existing message."},
        {"a missing stored file", "2", "245173158541601", false, false, code::kNotFound,
         "The mail could not be sent. Its stored text is missing from the data folder, so there is "
         "nothing to send. The record is kept; delete it when the message is no longer needed."},
        {"a resend under way", "2", "245173158541601", true, true, code::kUnknownError,
         "The mail could not be sent. The message is being resent already; the list shows the "
         "outcome once that resend is done."},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(2);
        if (c.stored) desk.folder.Write(chosen, "Subject: Old\r\n\r\n\r\nHello\r\n.\r\n\r\n");
        if (c.underWay) {
            std::filesystem::create_directory(desk.folder.PathOf("outbox"));
            desk.folder.Write(waiting, "the resend under way");
        }
        desk.Post({{"kriSendMailAction", "Send"}, {"kriSendMailPage", "1"}});
        if (c.record) desk.Post({{"kriSendMailRecordID", c.record}});
        if (c.messageId) desk.Post({{"kriSendMailMessageID", c.messageId}});
        EXPECT_EQ(desk.Run(), c.result) << c.name;
        const auto errors = desk.host.Errors();
        EXPECT_EQ(errors.empty() ? "" : errors.at(0).first + " " + errors.at(0).second, c.error)
            << c.name;
        const bool sent = c.result == code::kOk;
        EXPECT_EQ(desk.html.find(kNotice) != std::string::npos, sent) << c.name;
        EXPECT_EQ(desk.database.Records(test::kLogName).size(), 2u)
            << c.name << ": the record stays";
        const std::string entry = desk.folder.Has(waiting) ? Read(desk.folder.PathOf(waiting)) : "";
        if (sent) {
            EXPECT_NE(entry.find("\r\nResend: " + chosen + "\r\n"), std::string::npos) << c.name;
            EXPECT_NE(entry.find("\r\nAttempt: 2\r\n"), std::string::npos)
                << c.name << ": waits as the record's second attempt";
            EXPECT_NE(entry.find("\r\nSubject: Your order\r\n"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(entry, c.underWay ? "the resend under way" : "") << c.name;
        }
    }
}

// The edit, delete and resend screens sit in one centred box; the edit screen's content
// is left-aligned, the confirmations' centred around their form.
TEST_F(FailedMailResend, ScreensSitInTheCentredBox) {
    const std::string box =
        "\r\n<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" align=\"center\"><tr><td";
    const std::string form = "\r\n<form method=\"post\" action=\"/admin/mail.html\">";
    const std::string end = "\r\n</td></tr></table>";
    struct Case {
        const char* name;
        const char* action;
        std::string start;
        std::string finish;
    } cases[] = {
        {"edit", "Edit", box + ">" + form, "</pre>" + end},
        {"delete", "Delete", box + " align=\"center\">" + form, "</p></form>" + end},
        {"resend", "Send", box + " align=\"center\">" + form, "</p></form>" + end},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(2);
        desk.folder.Write("msg245173158541601", "Subject: Old\r\n\r\nHello\r\n.\r\n");
        desk.Post({{"kriSendMailAction", c.action},
                   {"kriSendMailRecordID", "2"},
                   {"kriSendMailMessageID", "245173158541601"},
                   {"kriSendMailPage", "1"}});
        EXPECT_EQ(desk.Run(), code::kOk) << c.name;
        EXPECT_EQ(desk.html.substr(0, c.start.size()), c.start) << c.name << ": " << desk.html;
        ASSERT_GE(desk.html.size(), c.finish.size()) << c.name;
        EXPECT_EQ(desk.html.substr(desk.html.size() - c.finish.size()), c.finish)
            << c.name << ": " << desk.html;
    }
}

}  // namespace
}  // namespace kri

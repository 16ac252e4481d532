// Deleting a logged message: the confirmation and what Yes and No do.
#include "tags/failed_mail_delete.h"

#include <filesystem>

#include "tags/admin_test_fixture.h"

namespace kri {
namespace {

using test::AdminDesk;

// Seed counts up from 245173158541600, so record 2 holds the id ending in 601. The markup is
// searched as one unbroken text, which fixes the order of the hidden fields as well as their
// values.
TEST(FailedMailDelete, ConfirmationCarriesTheMessage) {
    AdminDesk desk;
    desk.Seed(2);
    desk.Post({{"kriSendMailAction", "Delete"},
               {"kriSendMailRecordID", "2"},
               {"kriSendMailMessageID", "245173158541601"},
               {"kriSendMailPage", "1"}});
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_NE(
        desk.html.find(
            "\r\n<form method=\"post\" action=\"/admin/mail.html\">"
            "\r\n<p>Are you sure you want to delete this message?</p>"
            "<input type=\"hidden\" name=\"kriSendMailRecordID\" value=\"2\">"
            "<input type=\"hidden\" name=\"kriSendMailMessageID\" value=\"245173158541601\">"
            "<input type=\"hidden\" name=\"kriSendMailPage\" value=\"1\">"
            "<input type=\"hidden\" name=\"kriSendMailAction\" value=\"DeleteMessage\">"
            "\r\n<p><input type=\"submit\" name=\"kriSendMailConfirmation\" value=\"Yes\"> "
            "<input type=\"submit\" name=\"kriSendMailConfirmation\" value=\"No\"></p></form>"),
        std::string::npos)
        << desk.html;
    // Asking alone must not delete anything: both seeded records are still there.
    EXPECT_EQ(desk.database.Records(test::kLogName).size(), 2u);
}

// Leaves out one value at a time. With nothing posted the record is the one reported, because
// ShowDeleteConfirmation returns at the first value it cannot read. The last case posts a message
// id that is present but not made of digits, which gets the same report as a missing one.
TEST(FailedMailDelete, ConfirmationNeedsEachValue) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> posted;
        std::string message;
    } cases[] = {
        {"no record",
         {{"kriSendMailMessageID", "5"}, {"kriSendMailPage", "1"}},
         "The record ID could not be found."},
        {"no message",
         {{"kriSendMailRecordID", "1"}, {"kriSendMailPage", "1"}},
         "The message ID could not be found."},
        {"no page",
         {{"kriSendMailRecordID", "1"}, {"kriSendMailMessageID", "5"}},
         "The page ID could not be found."},
        {"nothing: the record is asked first", {}, "The record ID could not be found."},
        {"a message id that names a path",
         {{"kriSendMailRecordID", "1"},
          {"kriSendMailMessageID", "../../etc/passwd"},
          {"kriSendMailPage", "1"}},
         "The message ID could not be found."},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(1);
        // Post adds to what the host already holds, so the action and the fields of the case
        // arrive together.
        desk.Post({{"kriSendMailAction", "Delete"}}).Post(c.posted);
        EXPECT_EQ(desk.Run(), code::kNotFound) << c.name;
        // The whole list is compared, so a second report for the same request would fail the test
        // as well.
        EXPECT_EQ(
            desk.host.Errors(),
            (test::FakeHost::Pairs{{c.message, "Please select an existing message for deletion."}}))
            << c.name;
        EXPECT_EQ(desk.html, "") << c.name;
    }
}

// Twelve records at the default ten per page put record 12 on page 2. After a Yes eleven remain,
// so page 2 still has a record to show. "YES" keeps the message because the confirmation, unlike
// the action, is compared with case.
TEST(FailedMailDelete, YesDeletesAndNoKeeps) {
    struct Case {
        const char* name;
        const char* confirmation;  // null: not posted
        std::size_t left;
    } cases[] = {{"yes", "Yes", 11},
                 {"no", "No", 12},
                 {"not posted", nullptr, 12},
                 {"yes in capitals", "YES", 12}};
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(12);
        desk.Post({{"kriSendMailAction", "DeleteMessage"},
                   {"kriSendMailRecordID", "12"},
                   {"kriSendMailMessageID", "245173158541611"},
                   {"kriSendMailPage", "2"}});
        // A std::string cannot be made from a null pointer, and leaving the field out is the very
        // thing this case checks.
        if (c.confirmation) desk.Post({{"kriSendMailConfirmation", c.confirmation}});
        EXPECT_EQ(desk.Run(), code::kOk) << c.name;
        EXPECT_EQ(desk.database.Records(test::kLogName).size(), c.left) << c.name;
        // The list's own hidden page field shows which page was drawn; it must be the posted one
        // after a Yes and after a No.
        EXPECT_NE(desk.html.find("<input type=\"hidden\" name=\"kriSendMailPage\" value=\"2\">"),
                  std::string::npos)
            << c.name << ": back on the page the list was on";
    }
}

// Stores a file for each of two messages, so that deleting the wrong one would show. Absent and
// empty ids fall back on the record's own id. An id of the other message and one that is no number
// are both refused, with records and files intact. For record 5 the move fails before any ids are
// compared, so the report is about the move.
TEST(FailedMailDelete, TheFileDeletedIsTheRecordsOwn) {
    const std::string kept = "msg245173158541600";
    const std::string chosen = "msg245173158541601";
    struct Case {
        const char* name;
        const char* record;
        const char* messageId;  // null: not posted
        std::uint32_t result;
        std::string error;  // "" for none
        std::vector<std::string> files;
        std::size_t records;
    } cases[] = {
        {"the record's own id", "2", "245173158541601", code::kOk, "", {kept}, 1},
        {"an absent id", "2", nullptr, code::kOk, "", {kept}, 1},
        {"an empty id", "2", "", code::kOk, "", {kept}, 1},
        {"another message's id", "2", "245173158541600", code::kNotFound,
         "The message ID does not belong to the record.", {kept, chosen}, 2},
        {"an id that is no number", "2", "../msg245173158541600", code::kNotFound,
         "The message ID does not belong to the record.", {kept, chosen}, 2},
        {"a record that does not exist", "5", "245173158541601", code::kNotFound,
         "The database system was unable to move to the requested record in the "
         "&quot;__KRIDB__SendMail_Log__&quot; database.",
         {kept, chosen}, 2},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(2);
        desk.folder.Write(kept, "a\r\n.\r\n\r\n");
        desk.folder.Write(chosen, "b\r\n.\r\n\r\n");
        desk.Post({{"kriSendMailAction", "DeleteMessage"},
                   {"kriSendMailConfirmation", "Yes"},
                   {"kriSendMailRecordID", c.record},
                   {"kriSendMailPage", "1"}});
        if (c.messageId) desk.Post({{"kriSendMailMessageID", c.messageId}});
        const std::uint32_t result = desk.Run();
        EXPECT_EQ(result, c.result) << c.name;
        const auto errors = desk.host.Errors();
        // An empty error list is read as "", which is how the table marks a case without a report;
        // otherwise the first report's message is compared.
        EXPECT_EQ(errors.empty() ? "" : errors.at(0).first, c.error) << c.name;
        // Names are compared in order, so the table has to list kept before chosen.
        EXPECT_EQ(desk.folder.Names(), c.files) << c.name;
        EXPECT_EQ(desk.database.Records(test::kLogName).size(), c.records) << c.name;
    }
}

// The waiting resend is a file in the outbox folder named after the message file, with ".out"
// added. The resend of the neighbouring message must survive.
TEST(FailedMailDelete, AWaitingResendIsCancelled) {
    AdminDesk desk;
    desk.Seed(2);
    desk.folder.Write("msg245173158541601", "b\r\n.\r\n\r\n");
    std::filesystem::create_directory(desk.folder.PathOf("outbox"));
    desk.folder.Write("outbox/msg245173158541601.out", "a resend waiting for its turn");
    desk.folder.Write("outbox/msg245173158541600.out", "another message's resend");
    // No message id is posted, so the outbox file can be found only through the id in log record
    // 2.
    desk.Post({{"kriSendMailAction", "DeleteMessage"},
               {"kriSendMailConfirmation", "Yes"},
               {"kriSendMailRecordID", "2"},
               {"kriSendMailPage", "1"}});
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_FALSE(desk.folder.Has("outbox/msg245173158541601.out"));
    EXPECT_TRUE(desk.folder.Has("outbox/msg245173158541600.out"));
}

// The database refuses the deletion, and its result must reach the caller together with a report.
TEST(FailedMailDelete, FailedDeletionIsReported) {
    AdminDesk desk;
    desk.Seed(1);
    // Has to be set before Run, which makes the host calls.
    desk.host.Fail(code::kRecordDelete);
    // No page is posted: ThenList returns on the failure before it would read one.
    desk.Post({{"kriSendMailAction", "DeleteMessage"},
               {"kriSendMailConfirmation", "Yes"},
               {"kriSendMailRecordID", "1"}});
    EXPECT_EQ(desk.Run(), code::kUnknownError);
    EXPECT_EQ(
        desk.host.Errors(),
        (test::FakeHost::Pairs{{"The database system was unable to delete a record from the "
                                "&quot;__KRIDB__SendMail_Log__&quot; database.",
                                "Contact the system administrator and report this problem."}}));
    // The list is not drawn after a failure, so the page stays empty.
    EXPECT_EQ(desk.html, "");
}

}  // namespace
}  // namespace kri

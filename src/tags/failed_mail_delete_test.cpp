// Deleting a logged message: the confirmation and what Yes and No do.
#include "tags/failed_mail_delete.h"

#include "tags/admin_test_fixture.h"

namespace kri {
namespace {

using test::AdminDesk;

TEST(FailedMailDelete, ConfirmationCarriesTheMessage) {
    AdminDesk desk;
    desk.Seed(2);
    desk.Post({{"kriSendMailAction", "Delete"},
               {"kriSendMailRecordID", "2"},
               {"kriSendMailMessageID", "245173158541601"},
               {"kriSendMailPage", "1"}});
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_NE(desk.html.find("\r\n<form method=\"post\" action=\"/admin/mail.html\">"
                             "\r\n<p>Are you sure you want to delete this message?</p>"
                             "<input type=\"hidden\" name=\"kriSendMailRecordID\" value=\"2\">"
                             "<input type=\"hidden\" name=\"kriSendMailMessageID\" value=\"245173158541601\">"
                             "<input type=\"hidden\" name=\"kriSendMailPage\" value=\"1\">"
                             "<input type=\"hidden\" name=\"kriSendMailAction\" value=\"DeleteMessage\">"
                             "\r\n<p><input type=\"submit\" name=\"kriSendMailConfirmation\" value=\"Yes\"> "
                             "<input type=\"submit\" name=\"kriSendMailConfirmation\" value=\"No\"></p></form>"),
              std::string::npos)
        << desk.html;
    EXPECT_EQ(desk.database.Records(test::kLogName).size(), 2u);
}

TEST(FailedMailDelete, ConfirmationNeedsEachValue) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> posted;
        std::string message;
    } cases[] = {
        {"no record", {{"kriSendMailMessageID", "5"}, {"kriSendMailPage", "1"}}, "The record ID could not be found."},
        {"no message", {{"kriSendMailRecordID", "1"}, {"kriSendMailPage", "1"}}, "The message ID could not be found."},
        {"no page", {{"kriSendMailRecordID", "1"}, {"kriSendMailMessageID", "5"}}, "The page ID could not be found."},
        {"nothing: the record is asked first", {}, "The record ID could not be found."},
        {"a message id that names a path",
         {{"kriSendMailRecordID", "1"}, {"kriSendMailMessageID", "../../etc/passwd"}, {"kriSendMailPage", "1"}},
         "The message ID could not be found."},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(1);
        desk.Post({{"kriSendMailAction", "Delete"}}).Post(c.posted);
        EXPECT_EQ(desk.Run(), code::kNotFound) << c.name;
        EXPECT_EQ(desk.host.Errors(),
                  (test::FakeHost::Pairs{{c.message, "Please select an existing message for deletion."}}))
            << c.name;
        EXPECT_EQ(desk.html, "") << c.name;
    }
}

TEST(FailedMailDelete, YesDeletesAndNoKeeps) {
    struct Case {
        const char* name;
        const char* confirmation;  // null: not posted
        std::size_t left;
    } cases[] = {{"yes", "Yes", 11}, {"no", "No", 12}, {"not posted", nullptr, 12}, {"yes in capitals", "YES", 12}};
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(12);
        desk.Post({{"kriSendMailAction", "DeleteMessage"},
                   {"kriSendMailRecordID", "12"},
                   {"kriSendMailMessageID", "245173158541611"},
                   {"kriSendMailPage", "2"}});
        if (c.confirmation) desk.Post({{"kriSendMailConfirmation", c.confirmation}});
        EXPECT_EQ(desk.Run(), code::kOk) << c.name;
        EXPECT_EQ(desk.database.Records(test::kLogName).size(), c.left) << c.name;
        EXPECT_NE(desk.html.find("<input type=\"hidden\" name=\"kriSendMailPage\" value=\"2\">"), std::string::npos)
            << c.name << ": back on the page the list was on";
    }
}

TEST(FailedMailDelete, FailedDeletionIsReported) {
    AdminDesk desk;
    desk.Seed(1);
    desk.Post({{"kriSendMailAction", "DeleteMessage"}, {"kriSendMailConfirmation", "Yes"}, {"kriSendMailRecordID", "5"}});
    EXPECT_EQ(desk.Run(), code::kNotFound);
    EXPECT_EQ(desk.host.Errors(),
              (test::FakeHost::Pairs{{"The database system was unable to delete a record from the "
                                      "&quot;__KRIDB__SendMail_Log__&quot; database.",
                                      "Contact the system administrator and report this problem."}}));
    EXPECT_EQ(desk.html, "");
}

}  // namespace
}  // namespace kri

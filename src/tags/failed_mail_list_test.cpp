// The list screen: its exact markup, paging, the page size, how recipients and subjects
// are shortened, escaping, and the stored files that no record names.
#include "tags/failed_mail_list.h"

#include "tags/admin_test_fixture.h"

namespace kri {
namespace {

using test::LogRecord;

const std::string kForm = "\r\n<form method=\"post\" action=\"/admin/mail.html\">";

std::string Hidden(const std::string& name, const std::string& value) {
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + value + "\">";
}

std::string Button(const std::string& value) {
    return "<input type=\"submit\" name=\"kriSendMailAction\" value=\"" + value + "\">";
}

std::string Row(int record, const std::string& id, const std::string& colour) {
    return kForm + Hidden("kriSendMailRecordID", std::to_string(record)) +
           Hidden("kriSendMailMessageID", id) + Hidden("kriSendMailPage", "1") + "<tr bgcolor=\"" +
           colour +
           "\"><td align=\"left\">shop@example.com</td><td align=\"left\">ann@example.com</td>"
           "<td align=\"left\">Your order</td><td align=\"right\">1</td><td align=\"center\">" +
           Button("Edit") + " " + Button("Send") + " " + Button("Delete") + " </td></tr></form>";
}

using Posted = std::vector<std::pair<std::string, std::string>>;
using test::AdminDesk;

TEST(FailedMailList, NoRecords) {
    AdminDesk desk;
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_EQ(desk.html, "No failed mail.");
}

TEST(FailedMailList, ExactMarkupOfOnePage) {
    AdminDesk desk;
    desk.Seed(2);
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_EQ(desk.html,
              "\r\n<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" align=\"center\">"
              "\r\n<tr bgcolor=\"#999999\"><th>From</th><th>To</th><th>Subject</th><th>Tries</th>"
              "<th>Operation</th></tr>" +
                  Row(1, "245173158541600", "#cccccc") + Row(2, "245173158541601", "#aaaaaa") +
                  kForm + "<tr><td align=\"center\" colspan=\"5\"></td></tr></form>\r\n</table>");
}

TEST(FailedMailList, PagingOfTwentyThreeRecords) {
    struct Case {
        const char* name;
        Posted posted;
        int page;
        std::size_t rows;
        bool previous, next;
    } cases[] = {
        {"nothing posted", {}, 1, 10, false, true},
        {"next from page 1",
         {{"kriSendMailAction", ">>"}, {"kriSendMailNextPage", "2"}},
         2,
         10,
         true,
         true},
        {"next as markup",
         {{"kriSendMailAction", "&GT;&gt;"}, {"kriSendMailNextPage", "3"}},
         3,
         3,
         true,
         false},
        {"previous",
         {{"kriSendMailAction", "<<"}, {"kriSendMailPrevPage", "2"}},
         2,
         10,
         true,
         true},
        {"page 7 is the last page",
         {{"kriSendMailAction", ">>"}, {"kriSendMailNextPage", "7"}},
         3,
         3,
         true,
         false},
        {"page 0 is the first",
         {{"kriSendMailAction", "<<"}, {"kriSendMailPrevPage", "0"}},
         1,
         10,
         false,
         true},
        {"cancel returns to its page",
         {{"kriSendMailAction", "Cancel"}, {"kriSendMailPage", "2"}},
         2,
         10,
         true,
         true},
        {"after a resend",
         {{"kriSendMailAction", "postsend"}, {"kriSendMailPage", "3"}},
         3,
         3,
         true,
         false},
        {"list in any case", {{"kriSendMailAction", "DISPLAYLIST"}}, 1, 10, false, true},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(23);
        desk.Post(c.posted);
        EXPECT_EQ(desk.Run(), code::kOk) << c.name;
        const std::string& html = desk.html;
        EXPECT_EQ(AdminDesk::Count(html, "<tr bgcolor=\"#cc") +
                      AdminDesk::Count(html, "<tr bgcolor=\"#aa"),
                  c.rows)
            << c.name;
        EXPECT_EQ(AdminDesk::Count(html, Hidden("kriSendMailPage", std::to_string(c.page))), c.rows)
            << c.name;
        const std::string first = std::to_string(245173158541600 + (c.page - 1) * 10);
        EXPECT_NE(html.find(Hidden("kriSendMailMessageID", first)), std::string::npos) << c.name;
        EXPECT_EQ(html.find(Button("&lt;&lt;")) != std::string::npos, c.previous) << c.name;
        EXPECT_EQ(html.find(Button("&gt;&gt;")) != std::string::npos, c.next) << c.name;
        if (c.previous) {
            EXPECT_NE(html.find(Hidden("kriSendMailPrevPage", std::to_string(c.page - 1))),
                      std::string::npos)
                << c.name;
        }
        if (c.next) {
            EXPECT_NE(html.find(" " + Hidden("kriSendMailNextPage", std::to_string(c.page + 1))),
                      std::string::npos)
                << c.name;
        }
    }
}

TEST(FailedMailList, PageSize) {
    struct Case {
        const char* limit;  // null: no displayLimit parameter
        std::size_t rows;
    } cases[] = {{nullptr, 10}, {"0", 10}, {"51", 10}, {"-5", 10},
                 {"50", 50},    {"7", 7},  {"abc", 10}};
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.Seed(60);
        if (c.limit) desk.host.Param("displayLimit", c.limit);
        desk.Run();
        EXPECT_EQ(AdminDesk::Count(desk.html, "<tr bgcolor=\"#cc") +
                      AdminDesk::Count(desk.html, "<tr bgcolor=\"#aa"),
                  c.rows)
            << (c.limit ? c.limit : "none");
    }
}

TEST(FailedMailList, CellsAreShortenedAndEscaped) {
    struct Case {
        const char* name;
        test::MemoryDatabase::Values fields;
        std::string cells;  // a part of the row
    } cases[] = {
        {"five recipients show the first three",
         {{"To", "a@x,b@x,c@x,d@x,e@x"}},
         "<td align=\"left\">a@x<br>b@x<br>c@x</td>"},
        {"a subject of 26 is cut to 22",
         {{"Subject", "abcdefghijklmnopqrstuvwxyz"}},
         "<td align=\"left\">abcdefghijklmnopqrstuv...</td>"},
        {"a subject of 25 is whole",
         {{"Subject", "abcdefghijklmnopqrstuvwxy"}},
         "<td align=\"left\">abcdefghijklmnopqrstuvwxy</td>"},
        {"a script in the subject is text",
         {{"Subject", "<script>x</script>"}},
         "<td align=\"left\">&lt;script&gt;x&lt;/script&gt;</td>"},
        {"a long subject is cut before it is escaped",
         {{"Subject", "<<<<<<<<<<<<<<<<<<<<<<<<<<"}},
         "<td "
         "align=\"left\">&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&"
         "lt;&lt;&lt;&lt;...</td>"},
        {"quotes in the sender",
         {{"From", "\"Ann\" <a@x>"}},
         "<td align=\"left\">&quot;Ann&quot; &lt;a@x&gt;</td>"},
        {"attempts", {{"Attempts", "12"}}, "<td align=\"right\">12</td>"},
    };
    for (const Case& c : cases) {
        AdminDesk desk;
        desk.database.Insert(test::kLogName, LogRecord("7", c.fields));
        desk.Run();
        EXPECT_NE(desk.html.find(c.cells), std::string::npos) << c.name << "\n" << desk.html;
        EXPECT_EQ(desk.html.find("<script>"), std::string::npos) << c.name;
    }
}

TEST(FailedMailList, ScriptNameIsEscaped) {
    AdminDesk desk;
    desk.host.Cgi("SCRIPT_NAME", "/a\"><script>.html");
    desk.Seed(1);
    desk.Run();
    EXPECT_NE(desk.html.find("action=\"/a&quot;&gt;&lt;script&gt;.html\""), std::string::npos);
    EXPECT_EQ(desk.html.find("<script>"), std::string::npos);
}

TEST(FailedMailList, FilesWithoutARecordAreListed) {
    AdminDesk desk;
    desk.Seed(1);
    desk.folder.Write("msg245173158541600", "logged\r\n");
    desk.folder.Write("msg245173158599999", "never reported\r\n");
    desk.folder.Write("report_secret.key", "secret");
    desk.folder.Write("msgnotanumber", "x");
    EXPECT_EQ(desk.Run(), code::kOk);
    const std::size_t list = desk.html.find("Stored messages that have no log record");
    ASSERT_NE(list, std::string::npos);
    const std::string below = desk.html.substr(list);
    EXPECT_NE(below.find("<li>msg245173158599999</li>"), std::string::npos);
    EXPECT_EQ(AdminDesk::Count(below, "<li>"), 1u);
}

TEST(FailedMailList, FilesAreListedWhenNoRecordIs) {
    AdminDesk desk;
    desk.folder.Write("msg245173158599999", "never reported\r\n");
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_EQ(desk.html.find("No failed mail."), 0u);
    EXPECT_NE(desk.html.find("<li>msg245173158599999</li>"), std::string::npos);
}

// A data folder the system would cut at its NUL names no folder: the files of the folder
// its first part names are not listed.
TEST(FailedMailList, ADataFolderWithANulListsNoFiles) {
    AdminDesk desk;
    desk.folder.Write("msg245173158599999", "never reported\r\n");
    desk.host.DataFolder("QV", desk.folder.Path() + std::string(1, '\0') + "elsewhere");
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_EQ(desk.html.find("msg245173158599999"), std::string::npos);
}

TEST(FailedMailList, FailedSearchIsReported) {
    AdminDesk desk;
    desk.Seed(3);
    desk.host.Fail(code::kSelectRecords);
    EXPECT_EQ(desk.Run(), code::kUnknownError);
    EXPECT_EQ(
        desk.host.Errors(),
        (test::FakeHost::Pairs{{"The database system was unable to search the "
                                "&quot;__KRIDB__SendMail_Log__&quot; database.",
                                "Contact the system administrator and report this problem."}}));
    EXPECT_EQ(desk.html, "");
}

TEST(FailedMailList, UnknownActionWritesNothing) {
    AdminDesk desk;
    desk.Seed(3);
    desk.Post({{"kriSendMailAction", "Launch"}});
    EXPECT_EQ(desk.Run(), code::kOk);
    EXPECT_EQ(desk.html, "");
}

}  // namespace
}  // namespace kri

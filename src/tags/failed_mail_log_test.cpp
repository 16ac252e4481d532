// Opening the failed-mail log: the layout check, making the layout of a new log, and
// the reports of each failing step.
#include "tags/failed_mail_log.h"

#include <gtest/gtest.h>

#include <string>

#include "host/four_char_code.h"
#include "support/failed_mail_records.h"
#include "support/fake_host.h"
#include "support/memory_database.h"

namespace kri {
namespace {

using test::FakeHost;
using test::InstallMemoryDatabase;
using test::kLogName;
using test::MemoryDatabase;
using test::ShareMemoryDatabase;

const std::string kContact = "Contact the system administrator and report this problem.";
const std::string kQuoted = "&quot;__KRIDB__SendMail_Log__&quot;";

class FailedMailLog : public ::testing::Test {
 protected:
    FailedMailLog() : database(InstallMemoryDatabase(host)), request(host.Request(code::kTag)) {}

    std::uint32_t Open() {
        DatabaseHandle handle = 0;
        const std::uint32_t result = OpenFailedMailLog(request, handle);
        if (result == code::kOk) CloseFailedMailLog(request, handle);
        EXPECT_EQ(database.OpenHandles(), 0u);
        EXPECT_EQ(database.OpenSessions(), 0);
        return result;
    }

    // The one error report, which must also be the one log line.
    std::pair<std::string, std::string> OnlyError() {
        const auto errors = host.Errors();
        EXPECT_EQ(errors.size(), 1u);
        if (errors.empty()) return {};
        EXPECT_EQ(host.LogLines(), std::vector<std::string>{errors[0].first});
        return errors[0];
    }

    FakeHost host;
    MemoryDatabase& database;
    KRIRequest request;
};

TEST_F(FailedMailLog, NewLogGetsTheElevenFieldsInOrder) {
    EXPECT_EQ(Open(), code::kOk);
    EXPECT_EQ(database.Layout(kLogName), test::LogLayout());
    EXPECT_TRUE(host.Errors().empty());
    EXPECT_EQ(Open(), code::kOk);
    EXPECT_EQ(host.CallsOf(code::kFieldAdd).size(), 11u) << "a second open adds nothing";
}

TEST_F(FailedMailLog, ElevenFieldsOfOtherNamesPass) {
    std::vector<MemoryDatabase::Field> other;
    for (char c = 'a'; c < 'a' + 11; ++c) other.push_back({std::string(2, c), 0x00070000});
    database.Define(kLogName, other);
    EXPECT_EQ(Open(), code::kOk);
    EXPECT_TRUE(host.CallsOf(code::kFieldAdd).empty());
}

TEST_F(FailedMailLog, TenFieldsAreTheWrongLayoutAndStayUnchanged) {
    auto ten = test::LogLayout();
    ten.pop_back();
    database.Define(kLogName, ten);
    EXPECT_NE(Open(), code::kOk);
    EXPECT_EQ(database.Layout(kLogName), ten);
    EXPECT_EQ(
        OnlyError(),
        std::make_pair(
            "The " + kQuoted + " database is not the proper database layout for kriSendMail use.",
            "Delete the " + kQuoted + " database and kriSendMail will recreate it automatically."));
}

TEST(FailedMailLogFailures, EachFailingStepIsReportedAndLogged) {
    const std::uint32_t kLocked = FourCharCode("MLck");
    struct Case {
        const char* name;
        std::uint32_t failing;  // the call the host fails, 0 for none
        int nth;
        bool held;  // another request holds the log open
        std::uint32_t result;
        std::string message, explanation;
    } cases[] = {
        {"start", code::kDatabaseStart, -1, false, code::kUnknownError,
         "The database system failed to initialize.", kContact},
        {"shared open", code::kDatabaseOpen, 0, false, code::kUnknownError,
         "The database system was unable to open the " + kQuoted + " database.",
         "The database may be locked for exclusive use.  Try again in a few moments."},
        {"exclusive open while another request reads", 0, 0, true, kLocked,
         "The database system was unable to open the " + kQuoted +
             " database for exclusive access.",
         kContact},
        {"shared reopen", code::kDatabaseOpen, 2, false, code::kUnknownError,
         "The database system was unable to open the " + kQuoted + " database for shared access.",
         kContact},
    };
    for (const Case& c : cases) {
        FakeHost host;
        MemoryDatabase& database = InstallMemoryDatabase(host);
        if (c.held) database.HoldOpen(kLogName, code::kAccessShared);
        if (c.failing) host.Fail(c.failing, c.nth);
        KRIRequest request = host.Request(code::kTag);
        DatabaseHandle handle = 0;
        EXPECT_EQ(OpenFailedMailLog(request, handle), c.result) << c.name;
        EXPECT_EQ(host.Errors(), (FakeHost::Pairs{{c.message, c.explanation}})) << c.name;
        EXPECT_EQ(host.LogLines(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(database.OpenHandles(), 0u) << c.name;
        EXPECT_EQ(database.OpenSessions(), 0) << c.name;
    }
}

TEST(FailedMailLogFailures, AFailedFieldAddIsReportedAndFinishedNextTime) {
    const std::string message =
        "The database system was unable to add a field to the " + kQuoted + " database.";
    for (std::uint32_t failing = 0; failing < kri::failed_mail_log::kFieldCount; ++failing) {
        FakeHost host;
        MemoryDatabase& database = InstallMemoryDatabase(host);
        host.Fail(code::kFieldAdd, int(failing));
        KRIRequest request = host.Request(code::kTag);
        DatabaseHandle handle = 0;
        EXPECT_EQ(OpenFailedMailLog(request, handle), code::kUnknownError) << failing;
        EXPECT_EQ(host.Errors(), (FakeHost::Pairs{{message, kContact}})) << failing;
        EXPECT_EQ(host.LogLines(), std::vector<std::string>{message}) << failing;
        EXPECT_EQ(database.OpenHandles(), 0u) << failing;
        EXPECT_EQ(database.OpenSessions(), 0) << failing;
        EXPECT_EQ(database.Layout(kLogName).size(), failing);

        KRIRequest next = host.Request(code::kTag);
        ASSERT_EQ(OpenFailedMailLog(next, handle), code::kOk) << failing;
        EXPECT_EQ(database.Layout(kLogName), test::LogLayout()) << failing;
        EXPECT_EQ(RecordCreate(next, handle), code::kOk);
        EXPECT_EQ(FieldSetText(next, handle, "Info", "usable"), code::kOk) << failing;
        EXPECT_EQ(RecordAdd(next, handle), code::kOk);
        CloseFailedMailLog(next, handle);
        EXPECT_EQ(database.Records(kLogName).size(), 1u) << failing;
        EXPECT_EQ(host.Errors().size(), 1u) << "nothing more to report, " << failing;
        EXPECT_EQ(database.OpenSessions(), 0) << failing;
    }
}

TEST(FailedMailLogFailures, AShortLayoutNoOneBeganHereStaysWrong) {
    FakeHost host;
    MemoryDatabase& database = InstallMemoryDatabase(host);
    host.Fail(code::kFieldAdd, 3);
    KRIRequest request = host.Request(code::kTag);
    DatabaseHandle handle = 0;
    EXPECT_NE(OpenFailedMailLog(request, handle), code::kOk);
    // Another region, or a server whose preferences were lost: no mark says the layout
    // was begun here.
    FakeHost other;
    ShareMemoryDatabase(other, database);
    KRIRequest elsewhere = other.Request(code::kTag);
    EXPECT_EQ(OpenFailedMailLog(elsewhere, handle), code::kUnknownError);
    EXPECT_EQ(database.Layout(kLogName).size(), 3u);
    ASSERT_EQ(other.Errors().size(), 1u);
    EXPECT_EQ(
        other.Errors()[0].first,
        "The " + kQuoted + " database is not the proper database layout for kriSendMail use.");
}

}  // namespace
}  // namespace kri

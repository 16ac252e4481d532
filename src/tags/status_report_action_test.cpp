// The status-report action: what each report does to the failed-mail log, that only
// reports sealed with the token of the log folder's secret count, and the reports of the
// database calls that fail.
#include "tags/status_report_action.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "crypto/secure_wipe.h"
#include "host/four_char_code.h"
#include "mail/report_token.h"
#include "support/failed_mail_records.h"
#include "support/fake_host.h"
#include "support/memory_database.h"
#include "support/scratch_folder.h"

namespace kri {
namespace {

using test::FakeHost;
using test::InstallMemoryDatabase;
using test::kLogName;
using test::LogRecord;
using test::MemoryDatabase;
using Posted = std::vector<std::pair<std::string, std::string>>;

// The log's name between HTML quote entities, as the database error messages are expected to show
// it.
const std::string kQuoted = "&quot;__KRIDB__SendMail_Log__&quot;";

// Status must stay the second field, because Sealed changes report[1] to tamper with a report. The
// id is passed with its prefix, so that tests can vary the prefix too.
Posted FailureReport(const std::string& id, const std::string& info = "421- try later") {
    return {{"MessageID", id},
            {"Status", "F"},
            {"SMTPServer", "mx.example:2525"},
            {"From", "a@example.com"},
            {"ReplyTo", "r@example.com"},
            {"To", "b@example.com,c@example.com"},
            {"CC", "d@example.com"},
            {"BCC", "e@example.com"},
            {"Subject", "Hi"},
            {"Info", info}};
}

// Id and status are enough for a resend: the action reads the absent fields as empty, and deleting
// the record writes none of them.
Posted ResendReport(const std::string& id) { return {{"MessageID", id}, {"Status", "S"}}; }

// Each value but kValid spoils the token, or the report under it, in one way that the action must
// refuse.
enum class Seal { kValid, kMissing, kWrong, kTampered, kOtherSecret, kExtended, kOtherAttempt };

// The report's fields followed by its "Token" for the attempt, made as a mail thread
// makes it.
Posted Sealed(Posted report, const std::string& folder, Seal seal, std::uint32_t attempt) {
    if (seal == Seal::kMissing) return report;
    std::vector<ReportField> fields;
    for (const auto& [name, value] : report) fields.push_back({name.c_str(), value.c_str()});
    std::uint8_t secret[kReportSecretSize];
    // Receive gives the host this same folder as its data folder, so a kValid token matches only
    // if the action loads the same secret from there.
    EXPECT_TRUE(LoadReportSecret(folder.c_str(), secret));
    // One changed bit is enough to make a well-formed token under a different secret.
    if (seal == Seal::kOtherSecret) secret[0] ^= 1;
    const KRIString token =
        ReportToken(fields.data(), std::uint32_t(fields.size()), attempt, secret);
    SecureWipe(secret, sizeof secret);
    // The token was made above, so it still covers the old status. "S" becomes "F", and any other
    // status becomes "S".
    if (seal == Seal::kTampered) report[1].second = report[1].second == "S" ? "F" : "S";
    std::string text =
        seal == Seal::kWrong ? "1-" + std::string(40, '0') : std::string(token.CStr());
    // The true token stays whole in front of the extra character, so a comparison of just its own
    // length would wrongly pass.
    if (seal == Seal::kExtended) text += "0";
    // The mac of one attempt under the number of the next.
    if (seal == Seal::kOtherAttempt)
        text = std::to_string(attempt + 1) + text.substr(text.find('-'));
    // Added last and after hashing: the token covers the other fields in their order and cannot
    // cover itself.
    report.emplace_back("Token", text);
    return report;
}

// The digits of a posted message id, or "" when it names no file.
std::string FileDigits(const Posted& report) {
    for (const auto& [name, value] : report) {
        // Three characters are the prefix, so anything shorter than four holds no digits.
        if (name != "MessageID" || value.size() < 4) continue;
        const std::string digits = value.substr(3);
        // "msg7" gives "7", while "msg../../x" leaves "../../x", which is not all digits and ends
        // in the empty result. Receive therefore never builds a file name from such an id.
        if (digits.find_first_not_of("0123456789") == std::string::npos) return digits;
    }
    return "";
}

// How a report is received: the attempt its token names, and whether the message file
// it names is in the log folder.
struct Posting {
    // The defaults describe a first failure that should be accepted, so a case names just what
    // differs: {2} is a valid second attempt, and {1, false} a first one whose file is gone.
    std::uint32_t attempt = 1;
    bool stored = true;
    Seal seal = Seal::kValid;
};

// Holds values, not references, because the host and the folder end with Receive. Receive fills
// the members by position, so their order matters there.
struct Outcome {
    std::uint32_t result;
    std::vector<MemoryDatabase::Record> records;
    FakeHost::Pairs errors;
    std::vector<std::string> log;
};

// Receives report with the log holding `existing` records, and `failing` failed by the host.
Outcome Receive(const Posted& report, const std::vector<MemoryDatabase::Values>& existing = {},
                std::uint32_t failing = 0, Posting posting = {}) {
    // Host, folder and log are built anew for each call, so no case sees the records of another.
    FakeHost host;
    test::ScratchFolder folder;
    host.DataFolder("QV", folder.Path());
    MemoryDatabase& database = InstallMemoryDatabase(host);
    test::DefineLog(database);
    for (const auto& values : existing) database.Insert(kLogName, values);
    // The file name is in small letters even when the report posts "MSG". Without this file, a
    // first failure makes a record only if its Info ends with the not-stored note.
    if (posting.stored && !FileDigits(report).empty())
        folder.Write("msg" + FileDigits(report), "Hi\r\n.\r\n\r\n");
    for (const auto& [name, value] : Sealed(report, folder.Path(), posting.seal, posting.attempt))
        host.PostArg(name, value);
    if (failing) host.Fail(failing);
    KRIRequest request = host.Request(code::kAction);
    KRIString output;
    // Braced initializers are evaluated from left to right, so the action has finished before the
    // records, errors and log lines are read.
    Outcome run{ReceiveStatusReport(request, output), database.Records(kLogName), host.Errors(),
                host.LogLines()};
    // This and the two checks below run for every report in the tests, also for refused ones and
    // failing database calls: nothing is written to the page, and each handle and session is
    // closed again.
    EXPECT_TRUE(output.IsEmpty());
    EXPECT_EQ(database.OpenHandles(), 0u);
    EXPECT_EQ(database.OpenSessions(), 0);
    return run;
}

// Takes the path of an empty selection, attempt 1 and a stored file, which leads to CreateRecord.
TEST(StatusReportAction, FirstFailureMakesARecord) {
    const Outcome run = Receive(FailureReport("msg245173158541667"));
    EXPECT_EQ(run.result, code::kOk);
    ASSERT_EQ(run.records.size(), 1u);
    // The whole set of values is compared, so a missing or additional field fails too. The id has
    // lost its "msg" and Attempts starts at 1.
    EXPECT_EQ(run.records[0].values, (MemoryDatabase::Values{{"Message ID", "245173158541667"},
                                                             {"Status", "F"},
                                                             {"Attempts", "1"},
                                                             {"SMTP Server", "mx.example:2525"},
                                                             {"From", "a@example.com"},
                                                             {"ReplyTo", "r@example.com"},
                                                             {"To", "b@example.com,c@example.com"},
                                                             {"CC", "d@example.com"},
                                                             {"BCC", "e@example.com"},
                                                             {"Subject", "Hi"},
                                                             {"Info", "421- try later"}}));
    EXPECT_TRUE(run.errors.empty());
}

TEST(StatusReportAction, ReportsOnALoggedMessage) {
    // One counted attempt makes 2 the attempt that the record expects next, which is why the cases
    // that change this record name 2.
    const MemoryDatabase::Values logged = LogRecord("245173158541667", {{"Attempts", "1"}});
    // A neighbour that no case names, showing that a report touches just its own record. It also
    // becomes the first record left once the resend has removed the other.
    const MemoryDatabase::Values other = LogRecord("245173158541668");
    struct Case {
        const char* name;
        Posted report;
        std::uint32_t attempt;          // named by the token
        std::vector<std::string> left;  // message ids of the records left, in order
        std::string attempts;           // of the first record left
    } cases[] = {
        {"a second failure counts up",
         FailureReport("msg245173158541667", "550- no"),
         2,
         {"245173158541667", "245173158541668"},
         "2"},
        {"a prefix in capitals",
         FailureReport("MSG245173158541667"),
         2,
         {"245173158541667", "245173158541668"},
         "2"},
        {"a successful resend removes it",
         ResendReport("msg245173158541667"),
         2,
         {"245173158541668"},
         "1"},
        {"a resend of an unlogged id does nothing",
         ResendReport("msg111"),
         2,
         {"245173158541667", "245173158541668"},
         "1"},
        {"another status for an unlogged id does nothing",
         {{"MessageID", "msg111"}, {"Status", "X"}},
         1,
         {"245173158541667", "245173158541668"},
         "1"},
        {"another status for a logged id counts up as a failure",
         {{"MessageID", "msg245173158541667"}, {"Status", "X"}},
         2,
         {"245173158541667", "245173158541668"},
         "2"},
        {"no message id", {{"Status", "F"}}, 1, {"245173158541667", "245173158541668"}, "1"},
        {"an id that is not digits",
         FailureReport("msg1' OR '1"),
         1,
         {"245173158541667", "245173158541668"},
         "1"},
        {"an id with a path",
         FailureReport("msg../../x"),
         1,
         {"245173158541667", "245173158541668"},
         "1"},
    };
    for (const Case& c : cases) {
        // Only the attempt is given, so the token is valid and the message file exists wherever
        // the id is all digits. What a case ignores is thus ignored for its id, status or attempt.
        const Outcome run = Receive(c.report, {logged, other}, 0, {c.attempt});
        // Ignored reports also return kOk: another result would ask the mail thread to post the
        // same report again.
        EXPECT_EQ(run.result, code::kOk) << c.name;
        std::vector<std::string> left;
        for (const auto& record : run.records) left.push_back(record.values.at("Message ID"));
        EXPECT_EQ(left, c.left) << c.name;
        // Stops before records[0] is read from an empty list.
        ASSERT_FALSE(run.records.empty()) << c.name;
        EXPECT_EQ(run.records[0].values.at("Attempts"), c.attempts) << c.name;
        EXPECT_TRUE(run.errors.empty()) << c.name;
    }
}

TEST(StatusReportAction, OnlySealedReportsCount) {
    const std::string refused =
        "kriSendMail: a status report without a valid token was refused; the failed-mail log is "
        "unchanged.";
    struct Case {
        const char* name;
        Posted report;
        Posting posting;
        // Message 7 has counted one attempt. A valid first failure of 8 makes two records, a valid
        // resend of 7 at attempt 2 leaves none, and a refused report leaves the one.
        std::size_t records;  // left of the one logged message 7
    } cases[] = {
        {"a valid failure report", FailureReport("msg8"), {1, true, Seal::kValid}, 2},
        {"a valid resend report", ResendReport("msg7"), {2, true, Seal::kValid}, 0},
        {"a failure without a token", FailureReport("msg8"), {1, true, Seal::kMissing}, 1},
        {"a resend without a token", ResendReport("msg7"), {2, true, Seal::kMissing}, 1},
        {"a made-up token", ResendReport("msg7"), {2, true, Seal::kWrong}, 1},
        {"a field changed after sealing", ResendReport("msg7"), {2, true, Seal::kTampered}, 1},
        {"the token of another secret", FailureReport("msg8"), {1, true, Seal::kOtherSecret}, 1},
        {"a token with extra characters at its end",
         ResendReport("msg7"),
         {2, true, Seal::kExtended},
         1},
        {"a token whose attempt was changed",
         ResendReport("msg7"),
         {1, true, Seal::kOtherAttempt},
         1},
    };
    for (const Case& c : cases) {
        const Outcome run = Receive(c.report, {LogRecord("7")}, 0, c.posting);
        EXPECT_EQ(run.result, code::kOk) << c.name;
        EXPECT_EQ(run.records.size(), c.records) << c.name;
        const bool valid = c.posting.seal == Seal::kValid;
        // The count alone does not prove a refusal: the tampered resend arrives as "F" for attempt
        // 2, which would count up and also leave one record. The log line tells the two apart.
        EXPECT_EQ(run.log, valid ? std::vector<std::string>{} : std::vector<std::string>{refused})
            << c.name;
        // A refusal goes to the log only and is not reported as an error.
        EXPECT_TRUE(run.errors.empty()) << c.name;
    }
}

// A logged message accepts just the attempt after its count: with Attempts at 3, tokens for 2 and
// 3 are both stale and only 4 would act. Without a record, only attempt 1 of a kept message acts,
// where the note at the end of Info can take the place of the file.
TEST(StatusReportAction, AReportActsOnceForTheAttemptThatFollows) {
    const std::string stale =
        "kriSendMail: a status report of an attempt that the failed-mail log counted already, or "
        "of a message it no longer holds, was ignored; the log is unchanged.";
    struct Case {
        const char* name;
        Posted report;
        std::vector<MemoryDatabase::Values> existing;
        Posting posting;
        // Empty where no record may appear, as for attempt 2 of a message that the log does not
        // hold.
        std::vector<std::string> attempts;  // of the records left
        bool logged;                        // the stale line
    } cases[] = {
        {"the first failure posted again",
         FailureReport("msg7"),
         {LogRecord("7")},
         {1},
         {"1"},
         true},
        {"an older attempt",
         FailureReport("msg7"),
         {LogRecord("7", {{"Attempts", "3"}})},
         {2},
         {"3"},
         true},
        {"an attempt ahead of the next", FailureReport("msg7"), {LogRecord("7")}, {3}, {"1"}, true},
        {"the success of an older attempt",
         ResendReport("msg7"),
         {LogRecord("7", {{"Attempts", "3"}})},
         {3},
         {"3"},
         true},
        {"a first failure again after its record and file were deleted",
         FailureReport("msg7"),
         {},
         {1, false},
         {},
         true},
        {"a later failure after the record was deleted", FailureReport("msg7"), {}, {2}, {}, true},
        {"a first failure that could not be stored has a record",
         FailureReport("msg7",
                       "421- try later [the message could not be stored in the log folder]"),
         {},
         {1, false},
         {"1"},
         false},
    };
    for (const Case& c : cases) {
        const Outcome run = Receive(c.report, c.existing, 0, c.posting);
        EXPECT_EQ(run.result, code::kOk) << c.name;
        std::vector<std::string> attempts;
        for (const auto& record : run.records) attempts.push_back(record.values.at("Attempts"));
        EXPECT_EQ(attempts, c.attempts) << c.name;
        // Compares the whole log, so a stale report writes its line exactly once and one that acts
        // writes nothing.
        EXPECT_EQ(run.log, c.logged ? std::vector<std::string>{stale} : std::vector<std::string>{})
            << c.name;
    }
}

TEST(StatusReportAction, SecondFailureReplacesTheFields) {
    // The record counted 4, so the token must name 5, and that number is what gets stored.
    const Outcome run = Receive(FailureReport("msg7", "550- no such user"),
                                {LogRecord("7", {{"Attempts", "4"}})}, 0, {5});
    // One record means that the logged one was updated and no second one added.
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0].values.at("Attempts"), "5");
    EXPECT_EQ(run.records[0].values.at("Info"), "550- no such user");
    // Server and subject are rewritten along with status, count and info, so the record describes
    // the latest attempt.
    EXPECT_EQ(run.records[0].values.at("SMTP Server"), "mx.example:2525");
    EXPECT_EQ(run.records[0].values.at("Subject"), "Hi");
}

TEST(StatusReportAction, FailingCallsAreReported) {
    const std::string contact = "Contact the system administrator and report this problem.";
    // Builds the sentence around the words that the action hands to UnableTo: "search the" becomes
    // "The database system was unable to search the", followed by the quoted log name and
    // "database."
    auto unable = [&](const std::string& what) {
        return "The database system was unable to " + what + " " + kQuoted + " database.";
    };
    struct Case {
        const char* name;
        Posted report;
        // Chooses the path to the failing call: create and add need a message without a record,
        // while move, update and delete need a logged one. Setting fields happens on both paths,
        // so it is tested twice.
        bool logged;
        std::uint32_t failing;
        std::string message;
    } cases[] = {
        {"search", FailureReport("msg7"), false, code::kSelectRecords, unable("search the")},
        {"create", FailureReport("msg7"), false, code::kRecordCreate,
         unable("create a record in the")},
        {"set on create", FailureReport("msg7"), false, code::kFieldSetValue,
         unable("set the field values in the")},
        {"add", FailureReport("msg7"), false, code::kRecordAdd, unable("add a record to the")},
        {"move", FailureReport("msg7"), true, code::kMoveFirst,
         unable("move to the requested record in the")},
        {"set on update", FailureReport("msg7"), true, code::kFieldSetValue,
         unable("set the field values in the")},
        {"update", FailureReport("msg7"), true, code::kRecordUpdate,
         unable("update a record to the")},
        {"delete", ResendReport("msg7"), true, code::kRecordDelete,
         unable("delete the requested record from the")},
    };
    for (const Case& c : cases) {
        std::vector<MemoryDatabase::Values> existing;
        if (c.logged) existing.push_back(LogRecord("7"));
        // A logged message has counted 1 and expects 2, an unlogged one expects 1. With any other
        // attempt the report would be stale and never reach the create, update or delete under
        // test.
        const Outcome run = Receive(c.report, existing, c.failing, {c.logged ? 2u : 1u});
        // The failure must come back as the action's result, since that is how the mail thread
        // learns to post the report again.
        EXPECT_EQ(run.result, code::kUnknownError) << c.name;
        // Exactly one error is expected, even where setting fields fails: the writer stops at the
        // first failed set, and its result is checked once.
        EXPECT_EQ(run.errors, (FakeHost::Pairs{{c.message, contact}})) << c.name;
        EXPECT_EQ(run.log, std::vector<std::string>{c.message}) << c.name;
        // A failed call leaves the number of records as it was: no half-made record is added, and
        // the logged one is still there after a failed delete.
        EXPECT_EQ(run.records.size(), existing.size()) << c.name;
    }
}

}  // namespace
}  // namespace kri

// One table of record-database cases run against both models of the host's database: the
// development host's SQLite one (RecordDatabase behind its database callback) and the
// fake host's in-memory one (MemoryDatabase). Each case talks to the model through the
// module's own database calls, so the two hosts are held to the same answers for what
// the module asks of them. Each (model, case) pair is a test of its own.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>

#include "call_context.h"
#include "host/database_calls.h"
#include "host/four_char_code.h"
#include "host_callbacks.h"
#include "host_log.h"
#include "host_services.h"
#include "preference_store.h"
#include "record_database.h"
#include "site_paths.h"
#include "support/fake_host.h"
#include "support/memory_database.h"
#include "support/scratch_folder.h"

namespace {

namespace code = kri::code;
using kri::DatabaseHandle;
using kri::RecordNumber;

// What both models must answer when another open stands in the way, and when a field is added
// through a shared open.
constexpr std::uint32_t kLocked = kri::FourCharCode("MLck");
constexpr std::uint32_t kTextDescriptor = 0x00070000;
constexpr const char* kLog = "Log";
// Reads as the current record's number. It is no field of the layout: it is not counted, and
// adding a field of this name is refused.
constexpr const char* kRecordNumberField = "KRIIDFIELD";

// A model of the host's database and the request block whose database callback reaches it.
class DatabaseModel {
 public:
    // Virtual because AnswerAlike destroys the model through this base.
    virtual ~DatabaseModel() = default;
    virtual KRIRequest& Request() = 0;
};

// Keeps the host alive beside the request it gave out, for as long as a case uses that request.
class MemoryModel : public DatabaseModel {
 public:
    MemoryModel() {
        kri::test::InstallMemoryDatabase(host_);
        request_ = host_.Request(code::kTag);
    }
    KRIRequest& Request() override { return request_; }

 private:
    kri::test::FakeHost host_;
    KRIRequest request_{};
};

// The development host's services over files in a scratch folder, and one call's context.
class SqliteModel : public DatabaseModel {
 public:
    // The member order matters. folder_ comes first, so that the files have a place to be made and
    // the folder outlasts the stores using it. context_ comes after services_ and records_, so it
    // is destroyed before them and can still close the handles a case left open. The page request
    // and response are null, as the cases make database calls only.
    SqliteModel()
        : log_(folder_.PathOf("host.log")),
          preferences_(folder_.PathOf("preferences.sqlite")),
          records_(folder_.PathOf("records.sqlite")),
          paths_(folder_.Path(), folder_.Path(), folder_.Path()),
          services_{log_, preferences_, records_, paths_, "", {}},
          context_(services_, nullptr, nullptr) {
        // The callbacks find their call through this address, so context_ must stay where it is
        // while the request is in use.
        request_.context = reinterpret_cast<KRIWord>(&context_);
        request_.selector = code::kTag;
        request_.serverCallback = devhost::HostServerCallback;
        request_.databaseCallback = devhost::HostDatabaseCallback;
        request_.allocate = devhost::HostAllocate;
        request_.release = devhost::HostRelease;
    }
    KRIRequest& Request() override { return request_; }

 private:
    kri::test::ScratchFolder folder_;
    devhost::HostLog log_;
    devhost::PreferenceStore preferences_;
    devhost::RecordDatabase records_;
    devhost::SitePaths paths_;
    devhost::HostServices services_;
    devhost::CallContext context_;
    KRIRequest request_{};
};

// Holds a function that makes a model rather than a model, so each test starts on a new, empty
// database.
struct Model {
    const char* name;
    std::unique_ptr<DatabaseModel> (*make)();
};

const Model kModels[] = {
    {"Memory", [] { return std::unique_ptr<DatabaseModel>(new MemoryModel()); }},
    {"Sqlite", [] { return std::unique_ptr<DatabaseModel>(new SqliteModel()); }},
};

// Makes kLog with the fields through an exclusive open and gives a shared open of it.
DatabaseHandle MakeLog(KRIRequest& request, std::initializer_list<const char*> fields) {
    DatabaseHandle handle = 0;
    // EXPECT rather than ASSERT here and in the helpers below: a fatal assertion can stand only in
    // a function returning void, and these return values.
    EXPECT_EQ(kri::DatabaseOpen(request, kLog, code::kAccessExclusive, handle), code::kOk);
    for (const char* field : fields)
        EXPECT_EQ(kri::DatabaseAddField(request, handle, field, kTextDescriptor), code::kOk)
            << field;
    // The exclusive open was needed to add the fields, but while it stands no shared one is
    // granted, so it is closed first.
    EXPECT_EQ(kri::DatabaseClose(request, handle), code::kOk);
    EXPECT_EQ(kri::DatabaseOpen(request, kLog, code::kAccessShared, handle), code::kOk);
    return handle;
}

// Adds a record of the two fields of the log the cases make; returns its number.
RecordNumber Add(KRIRequest& request, DatabaseHandle handle, const char* id, const char* status) {
    EXPECT_EQ(kri::RecordCreate(request, handle), code::kOk);
    EXPECT_EQ(kri::FieldSetText(request, handle, "Message ID", id), code::kOk);
    EXPECT_EQ(kri::FieldSetText(request, handle, "Status", status), code::kOk);
    EXPECT_EQ(kri::RecordAdd(request, handle), code::kOk);
    // The record just added is the current one, so its number can be read without a move.
    return kri::FieldGetUnsigned(request, handle, kRecordNumberField);
}

// Copies the text out by its length, so the result outlives the KRIString.
std::string Text(KRIRequest& request, DatabaseHandle handle, const char* field) {
    const KRIString text = kri::FieldGetText(request, handle, field);
    return std::string(text.CStr(), text.Length());
}

// The Message IDs of the records a search selects, in the order the moves give them.
std::string SelectedIds(KRIRequest& request, DatabaseHandle handle, const char* search) {
    EXPECT_EQ(kri::SelectRecords(request, handle, search), code::kOk) << search;
    std::string ids;
    // Any answer other than kOk ends the loop, the kNotFound after the last record among them.
    // With "10" and "30" selected the result is "10 30"; an empty selection gives "". The
    // selection stays in place afterwards, with the moves run past its end.
    for (std::uint32_t result = kri::MoveFirst(request, handle); result == code::kOk;
         result = kri::MoveNext(request, handle)) {
        if (!ids.empty()) ids += ' ';
        ids += Text(request, handle, "Message ID");
    }
    return ids;
}

// A failed ASSERT leaves only the run function, which is the whole of a case, so nothing after it
// is skipped by mistake.
struct Case {
    const char* name;
    std::function<void(KRIRequest&)> run;
};

// Each case gets a database with no log in it and makes what it needs. A failure names the case
// and the model, so a difference between the two hosts shows as one test failing and its twin
// passing.
const Case kCases[] = {
    {"SharedOpensCoexistAndExclusiveStandsAlone",
     [](KRIRequest& r) {
         DatabaseHandle first = 0, second = 0, third = 0;
         // Nothing has made the log yet: a shared open of an unknown name succeeds too.
         ASSERT_EQ(kri::DatabaseOpen(r, kLog, code::kAccessShared, first), code::kOk);
         EXPECT_EQ(kri::DatabaseOpen(r, kLog, code::kAccessShared, second), code::kOk);
         EXPECT_EQ(kri::DatabaseOpen(r, kLog, code::kAccessExclusive, third), kLocked);
         EXPECT_EQ(kri::DatabaseAddField(r, first, "Status", kTextDescriptor), kLocked)
             << "fields only through an exclusive open";
         // Both shared opens have to go before the exclusive one is granted; one left over would
         // still lock it out.
         kri::DatabaseClose(r, first);
         kri::DatabaseClose(r, second);
         ASSERT_EQ(kri::DatabaseOpen(r, kLog, code::kAccessExclusive, third), code::kOk);
         EXPECT_EQ(kri::DatabaseOpen(r, kLog, code::kAccessShared, first), kLocked);
         // first now holds the open of "Other", so closing third below ends the last open of the
         // log.
         EXPECT_EQ(kri::DatabaseOpen(r, "Other", code::kAccessShared, first), code::kOk)
             << "another name is not locked";
         EXPECT_EQ(kri::DatabaseClose(r, third), code::kOk);
         EXPECT_EQ(kri::DatabaseClose(r, third), code::kNotFound) << "closed once only";
     }},
    {"LayoutKeepsEachFieldOnceInOrder",
     [](KRIRequest& r) {
         DatabaseHandle handle = MakeLog(r, {"Message ID", "Status", "Attempts"});
         EXPECT_EQ(kri::DatabaseFieldCount(r, handle), 3u);
         // Even the case's own shared open would lock out the exclusive one that follows.
         kri::DatabaseClose(r, handle);
         ASSERT_EQ(kri::DatabaseOpen(r, kLog, code::kAccessExclusive, handle), code::kOk);
         EXPECT_EQ(kri::DatabaseAddField(r, handle, "Status", kTextDescriptor),
                   code::kInvalidParameterValue);
         EXPECT_EQ(kri::DatabaseAddField(r, handle, kRecordNumberField, kTextDescriptor),
                   code::kInvalidParameterValue);
         // The two refused additions, a repeated name and the record number's name, have left the
         // layout as it was.
         EXPECT_EQ(kri::DatabaseFieldCount(r, handle), 3u);
     }},
    {"SearchSelectsInRecordOrderAndMakesNoRecordCurrent",
     [](KRIRequest& r) {
         const DatabaseHandle handle = MakeLog(r, {"Message ID", "Status"});
         Add(r, handle, "10", "F");
         Add(r, handle, "20", "S");
         Add(r, handle, "30", "F");
         // The last Add left its record current, so the checks below show that the search itself
         // clears it: the number reads 0, and neither a step nor a change of a field finds a
         // record.
         ASSERT_EQ(kri::SelectRecords(r, handle, "Status = 'F'"), code::kOk);
         EXPECT_EQ(kri::SelectionCount(r, handle), 2u);
         EXPECT_EQ(kri::FieldGetUnsigned(r, handle, kRecordNumberField), 0u) << "no record current";
         EXPECT_EQ(kri::MoveNext(r, handle), code::kNotFound) << "no step before the first move";
         EXPECT_EQ(kri::FieldSetText(r, handle, "Status", "S"), code::kNotFound);
         EXPECT_EQ(SelectedIds(r, handle, "Status = 'F'"), "10 30");
         EXPECT_EQ(kri::MoveNext(r, handle), code::kNotFound) << "after the last";
         // An empty search selects every record.
         EXPECT_EQ(SelectedIds(r, handle, ""), "10 20 30");
         EXPECT_EQ(SelectedIds(r, handle, "Status = 'X'"), "");
     }},
    {"QuoteInASearchIsDoubled",
     [](KRIRequest& r) {
         const DatabaseHandle handle = MakeLog(r, {"Message ID", "Status"});
         Add(r, handle, "it's", "F");
         // This second record tells a quote that is understood from one that is dropped: a model
         // that lost it would select "its" instead.
         Add(r, handle, "its", "F");
         EXPECT_EQ(SelectedIds(r, handle, "Message ID = 'it''s'"), "it's");
     }},
    {"MovesStayInsideTheSelection",
     [](KRIRequest& r) {
         const DatabaseHandle handle = MakeLog(r, {"Message ID", "Status"});
         Add(r, handle, "10", "F");
         const RecordNumber second = Add(r, handle, "20", "F");
         Add(r, handle, "30", "F");
         ASSERT_EQ(kri::SelectRecords(r, handle, ""), code::kOk);
         // MoveBy counts from the current record, and a search leaves none, so it cannot stand in
         // for MoveFirst.
         EXPECT_EQ(kri::MoveBy(r, handle, 2), code::kNotFound) << "a step from no record";
         ASSERT_EQ(kri::MoveFirst(r, handle), code::kOk);
         // From the first of three records, 2 steps reach the third, "30". One more leaves the
         // selection at its end, and 3 back from the third would land one before the first.
         ASSERT_EQ(kri::MoveBy(r, handle, 2), code::kOk);
         EXPECT_EQ(Text(r, handle, "Message ID"), "30");
         EXPECT_EQ(kri::MoveBy(r, handle, 1), code::kNotFound) << "past the last";
         EXPECT_EQ(kri::MoveBy(r, handle, -3), code::kNotFound) << "before the first";
         ASSERT_EQ(kri::MoveToRecord(r, handle, second), code::kOk);
         EXPECT_EQ(Text(r, handle, "Message ID"), "20");
         // Record "20" still exists, but a move by number looks only among the selected records.
         ASSERT_EQ(kri::SelectRecords(r, handle, "Message ID = '10'"), code::kOk);
         EXPECT_EQ(kri::MoveToRecord(r, handle, second), code::kNotFound) << "not selected";
     }},
    {"UpdateWritesTheCurrentRecordBack",
     [](KRIRequest& r) {
         const DatabaseHandle handle = MakeLog(r, {"Message ID", "Status"});
         Add(r, handle, "10", "F");
         Add(r, handle, "20", "F");
         ASSERT_EQ(kri::SelectRecords(r, handle, "Message ID = '20'"), code::kOk);
         ASSERT_EQ(kri::MoveFirst(r, handle), code::kOk);
         // The new status reaches the stored record with RecordUpdate. The two searches after it
         // show that "20" has changed and that "10", outside the selection, has not.
         ASSERT_EQ(kri::FieldSetText(r, handle, "Status", "S"), code::kOk);
         ASSERT_EQ(kri::RecordUpdate(r, handle), code::kOk);
         EXPECT_EQ(SelectedIds(r, handle, "Status = 'S'"), "20");
         EXPECT_EQ(SelectedIds(r, handle, "Status = 'F'"), "10");
     }},
    {"DeletedRecordsAreGoneAndTheirNumbersNotReused",
     [](KRIRequest& r) {
         const DatabaseHandle handle = MakeLog(r, {"Message ID", "Status"});
         const RecordNumber first = Add(r, handle, "10", "F");
         const RecordNumber second = Add(r, handle, "20", "F");
         EXPECT_NE(first, 0u);
         EXPECT_NE(first, second);
         // The record deleted is the newest one. A model that took the highest number left and
         // added one would give that number to "30", which the check on third catches.
         ASSERT_EQ(kri::RecordDelete(r, handle, second), code::kOk);
         EXPECT_EQ(kri::RecordDelete(r, handle, second), code::kNotFound) << "deleted once only";
         const RecordNumber third = Add(r, handle, "30", "F");
         EXPECT_NE(third, second) << "a number is never reused";
         // An empty search again, to show that the deleted record is gone from selections while
         // its neighbours keep their order.
         EXPECT_EQ(SelectedIds(r, handle, ""), "10 30");
         EXPECT_EQ(kri::MoveToRecord(r, handle, second), code::kNotFound);
     }},
};

// Needs no set-up of its own: the parameter carries both the model and the case.
class DatabaseModelsTest : public ::testing::TestWithParam<std::tuple<Model, Case>> {};

TEST_P(DatabaseModelsTest, AnswerAlike) {
    const auto& [model, c] = GetParam();
    // Made inside the test and destroyed at its end, so no case sees the records or locks of
    // another.
    std::unique_ptr<DatabaseModel> database = model.make();
    c.run(database->Request());
}

// Combine pairs each of the 2 models with each of the 7 cases, which makes 14 tests.
INSTANTIATE_TEST_SUITE_P(Cases, DatabaseModelsTest,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             // Gives names such as Sqlite_QuoteInASearchIsDoubled. googletest
                             // accepts only letters, digits and underscores here and wants each
                             // name once, so the names in both tables must keep to that.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace

// What only the SQLite model refuses: names and searches that must never reach SQL as
// text. The behaviour both database models share is in database_models_test.cpp.
#include "record_database.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "host/four_char_code.h"

namespace devhost {
namespace {

namespace code = kri::code;
constexpr std::uint32_t kLocked = kri::FourCharCode("MLck");

class RecordDatabaseTest : public ::testing::Test {
protected:
    // The process id and the test's name go into the file name, so tests running at once in
    // different processes don't open the same database.
    RecordDatabaseTest()
        : file_(std::filesystem::temp_directory_path() /
                ("records-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite")),
          records_(file_.string()) {}
    // "-wal" and "-shm" are the side files SQLite keeps in write-ahead mode. Removing a file that
    // doesn't exist is no error, so the loop also works when they were not created.
    ~RecordDatabaseTest() override {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file_.string() + suffix);
    }

    // Opens name exclusively, adds fields, and opens it shared again.
    std::uint32_t MakeLog(std::initializer_list<const char*> fields) {
        // Adding fields needs the exclusive open, and that open blocks a shared one until it is
        // closed, hence the close in between. The returned handle is the caller's to close.
        std::uint32_t handle = 0;
        EXPECT_EQ(records_.Open("Log", code::kAccessExclusive, handle), code::kOk);
        for (const char* field : fields)
            EXPECT_EQ(records_.AddField(handle, field, 0x00070000), code::kOk) << field;
        records_.Close(handle);
        EXPECT_EQ(records_.Open("Log", code::kAccessShared, handle), code::kOk);
        return handle;
    }

    // Must stay declared before records_: members are built in declaration order, and records_ is
    // built from this path.
    std::filesystem::path file_;
    RecordDatabase records_;
};

TEST_F(RecordDatabaseTest, RefusesWhatIsNotSafe) {
    std::uint32_t handle = MakeLog({"Message ID", "Status"});
    // The three searches run while this array is filled, in the order written; the loop below only
    // compares the stored results.
    struct Case {
        const char* name;
        std::uint32_t result;
    } cases[] = {
        {"search with OR", records_.Select(handle, "Status = 'F' OR 1=1")},
        {"search of an unknown field", records_.Select(handle, "Nope = 'F'")},
        {"search with a statement", records_.Select(handle, "Status = 'F'; DROP TABLE Log")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, code::kInvalidParameterValue) << c.name;
    std::uint32_t other = 0;
    // "quillet_layout" and "sqlite_master" consist of permitted characters only, so a check of the
    // characters alone would let them through. " padded" covers the position of a blank, which is
    // permitted inside a name.
    for (const char* name : {"", "quillet_layout", "sqlite_master", "a\"b", "x;y", " padded"}) {
        EXPECT_EQ(records_.Open(name, code::kAccessShared, other), code::kInvalidParameterValue)
            << name;
    }
    EXPECT_EQ(records_.Open("Log", 7, other), code::kInvalidParameterValue) << "unknown mode";
    // Closed first because an exclusive open fails while another open of "Log" exists.
    records_.Close(handle);
    std::uint32_t exclusive = 0;
    ASSERT_EQ(records_.Open("Log", code::kAccessExclusive, exclusive), code::kOk);
    EXPECT_EQ(records_.AddField(exclusive, "bad\"name", 1), code::kInvalidParameterValue);
    records_.Close(exclusive);
    ASSERT_EQ(records_.Open("Log", code::kAccessShared, handle), code::kOk);
    // The field exists, but a fresh open has no current record, which gives the same code as the
    // unknown field below.
    EXPECT_EQ(records_.SetField(handle, "Status", "F"), code::kNotFound) << "no current record";
    records_.CreateRecord(handle);
    EXPECT_EQ(records_.SetField(handle, "Nope", "1"), code::kNotFound);
    // CreateRecord alone leaves the record number at 0, so there is no stored row to write back to
    // until AddRecord.
    EXPECT_EQ(records_.UpdateRecord(handle), code::kUnknownError) << "a record not yet added";
}

}  // namespace
}  // namespace devhost

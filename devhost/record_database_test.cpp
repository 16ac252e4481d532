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
    RecordDatabaseTest()
        : file_(std::filesystem::temp_directory_path() /
                ("records-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite")),
          records_(file_.string()) {}
    ~RecordDatabaseTest() override {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
    }

    // Opens name exclusively, adds fields, and opens it shared again.
    std::uint32_t MakeLog(std::initializer_list<const char*> fields) {
        std::uint32_t handle = 0;
        EXPECT_EQ(records_.Open("Log", code::kAccessExclusive, handle), code::kOk);
        for (const char* field : fields) EXPECT_EQ(records_.AddField(handle, field, 0x00070000), code::kOk) << field;
        records_.Close(handle);
        EXPECT_EQ(records_.Open("Log", code::kAccessShared, handle), code::kOk);
        return handle;
    }

    void Add(std::uint32_t handle, const char* id, const char* status) {
        ASSERT_EQ(records_.CreateRecord(handle), code::kOk);
        ASSERT_EQ(records_.SetField(handle, "Message ID", id), code::kOk);
        ASSERT_EQ(records_.SetField(handle, "Status", status), code::kOk);
        ASSERT_EQ(records_.AddRecord(handle), code::kOk);
    }

    std::filesystem::path file_;
    RecordDatabase records_;
};

TEST_F(RecordDatabaseTest, OpensHonourSharingAcrossHandles) {
    std::uint32_t first = 0, second = 0, third = 0;
    ASSERT_EQ(records_.Open("Log", code::kAccessShared, first), code::kOk);
    EXPECT_EQ(records_.Open("Log", code::kAccessShared, second), code::kOk);
    EXPECT_EQ(records_.Open("Log", code::kAccessExclusive, third), kLocked);
    EXPECT_EQ(records_.AddField(first, "Status", 1), kLocked);
    records_.Close(first);
    records_.Close(second);
    ASSERT_EQ(records_.Open("Log", code::kAccessExclusive, third), code::kOk);
    EXPECT_EQ(records_.Open("Log", code::kAccessShared, first), kLocked);
    EXPECT_EQ(records_.Open("Other", code::kAccessShared, first), code::kOk);
    EXPECT_EQ(records_.Close(third), code::kOk);
    EXPECT_EQ(records_.Close(third), code::kNotFound);
}

TEST_F(RecordDatabaseTest, LayoutKeepsFieldsInOrder) {
    std::uint32_t handle = MakeLog({"Message ID", "Status", "Attempts"});
    std::uint32_t count = 0;
    ASSERT_EQ(records_.FieldCount(handle, count), code::kOk);
    EXPECT_EQ(count, 3u);
    std::uint32_t exclusive = 0;
    records_.Close(handle);
    ASSERT_EQ(records_.Open("Log", code::kAccessExclusive, exclusive), code::kOk);
    EXPECT_EQ(records_.AddField(exclusive, "Status", 1), code::kInvalidParameterValue) << "a field only once";
    EXPECT_EQ(records_.AddField(exclusive, "KRIIDFIELD", 1), code::kInvalidParameterValue);
    EXPECT_EQ(records_.AddField(exclusive, "bad\"name", 1), code::kInvalidParameterValue);
}

TEST_F(RecordDatabaseTest, RecordsAreSelectedMovedUpdatedAndDeleted) {
    std::uint32_t handle = MakeLog({"Message ID", "Status"});
    Add(handle, "10", "F");
    Add(handle, "20", "F");
    Add(handle, "30", "S");
    std::uint32_t count = 0;
    ASSERT_EQ(records_.Select(handle, "Status = 'F'"), code::kOk);
    ASSERT_EQ(records_.SelectionCount(handle, count), code::kOk);
    EXPECT_EQ(count, 2u);
    std::string value;
    EXPECT_EQ(records_.GetField(handle, "Message ID", value), code::kNotFound) << "no record current yet";
    EXPECT_EQ(records_.MoveNext(handle), code::kNotFound) << "no step before the first move";
    EXPECT_EQ(records_.SetField(handle, "Status", "S"), code::kNotFound);
    ASSERT_EQ(records_.MoveFirst(handle), code::kOk);
    ASSERT_EQ(records_.GetField(handle, "Message ID", value), code::kOk);
    EXPECT_EQ(value, "10");
    ASSERT_EQ(records_.MoveNext(handle), code::kOk);
    records_.GetField(handle, "Message ID", value);
    EXPECT_EQ(value, "20");
    EXPECT_EQ(records_.MoveNext(handle), code::kNotFound) << "after the last";

    ASSERT_EQ(records_.Select(handle, ""), code::kOk);
    EXPECT_EQ(records_.MoveBy(handle, 2), code::kNotFound) << "a step from no record";
    ASSERT_EQ(records_.MoveFirst(handle), code::kOk);
    ASSERT_EQ(records_.MoveBy(handle, 2), code::kOk);
    std::string number;
    records_.GetField(handle, "KRIIDFIELD", number);
    ASSERT_EQ(records_.SetField(handle, "Status", "F"), code::kOk);
    ASSERT_EQ(records_.UpdateRecord(handle), code::kOk);
    EXPECT_EQ(records_.MoveBy(handle, 1), code::kNotFound);
    EXPECT_EQ(records_.MoveBy(handle, -3), code::kNotFound);

    ASSERT_EQ(records_.Select(handle, "Message ID = '30'"), code::kOk);
    ASSERT_EQ(records_.MoveFirst(handle), code::kOk);
    records_.GetField(handle, "Status", value);
    EXPECT_EQ(value, "F");
    std::uint32_t record = static_cast<std::uint32_t>(std::stoul(number));
    ASSERT_EQ(records_.DeleteRecord(handle, record), code::kOk);
    EXPECT_EQ(records_.DeleteRecord(handle, record), code::kNotFound);
    records_.Select(handle, "");
    records_.SelectionCount(handle, count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(records_.MoveTo(handle, record), code::kNotFound) << "a deleted record is gone";
}

TEST_F(RecordDatabaseTest, DeletedRecordNumbersAreNotReused) {
    std::uint32_t handle = MakeLog({"Message ID", "Status"});
    Add(handle, "1", "F");
    std::string first;
    records_.GetField(handle, "KRIIDFIELD", first);
    ASSERT_EQ(records_.DeleteRecord(handle, static_cast<std::uint32_t>(std::stoul(first))), code::kOk);
    Add(handle, "2", "F");
    std::string second;
    records_.GetField(handle, "KRIIDFIELD", second);
    EXPECT_NE(first, second);
}

TEST_F(RecordDatabaseTest, RefusesWhatIsNotSafe) {
    std::uint32_t handle = MakeLog({"Message ID", "Status"});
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
    for (const char* name : {"", "quillet_layout", "sqlite_master", "a\"b", "x;y", " padded"}) {
        EXPECT_EQ(records_.Open(name, code::kAccessShared, other), code::kInvalidParameterValue) << name;
    }
    EXPECT_EQ(records_.Open("Log", 7, other), code::kInvalidParameterValue) << "unknown mode";
    EXPECT_EQ(records_.SetField(handle, "Status", "F"), code::kNotFound) << "no current record";
    records_.CreateRecord(handle);
    EXPECT_EQ(records_.SetField(handle, "Nope", "1"), code::kNotFound);
    EXPECT_EQ(records_.UpdateRecord(handle), code::kUnknownError) << "a record not yet added";
}

}  // namespace
}  // namespace devhost

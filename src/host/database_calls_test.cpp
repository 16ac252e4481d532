// The database calls and typed parameters against the fake host's in-memory database:
// argument layouts, a record's round trip, growth of long texts and the fallbacks.
#include "host/database_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/four_char_code.h"
#include "host/typed_parameters.h"
#include "support/fake_host.h"
#include "support/memory_database.h"

namespace kri {
namespace {

using test::FakeHost;
using test::InstallMemoryDatabase;
using test::MemoryDatabase;

std::string Str(const KRIString& s) { return std::string(s.CStr(), s.Length()); }

class DatabaseCalls : public ::testing::Test {
 protected:
    DatabaseCalls() : database(InstallMemoryDatabase(host)), request(host.Request(code::kTag)) {
        database.Define("log", {{"Name", 0x00070000}, {"Count", 0x02020000}});
    }

    DatabaseHandle OpenShared() {
        DatabaseHandle handle = 0;
        EXPECT_EQ(DatabaseOpen(request, "log", code::kAccessShared, handle), code::kOk);
        return handle;
    }

    FakeHost host;
    MemoryDatabase& database;
    KRIRequest request;
};

TEST_F(DatabaseCalls, RecordRoundTrip) {
    ASSERT_EQ(DatabaseStart(request), code::kOk);
    const DatabaseHandle handle = OpenShared();
    EXPECT_EQ(DatabaseFieldCount(request, handle), 2u);
    ASSERT_EQ(RecordCreate(request, handle), code::kOk);
    EXPECT_EQ(FieldSetText(request, handle, "Name", "it's here"), code::kOk);
    EXPECT_EQ(FieldSetInteger(request, handle, "Count", -3), code::kOk);
    ASSERT_EQ(RecordAdd(request, handle), code::kOk);

    ASSERT_EQ(SelectRecords(request, handle, "Name = 'it''s here'"), code::kOk);
    ASSERT_EQ(SelectionCount(request, handle), 1u);
    ASSERT_EQ(MoveFirst(request, handle), code::kOk);
    EXPECT_EQ(Str(FieldGetText(request, handle, "Name")), "it's here");
    EXPECT_EQ(FieldGetInteger(request, handle, "Count"), -3);
    const RecordNumber record = FieldGetUnsigned(request, handle, "KRIIDFIELD");
    EXPECT_EQ(record, 1u);

    EXPECT_EQ(FieldSetInteger(request, handle, "Count", 4), code::kOk);
    EXPECT_EQ(RecordUpdate(request, handle), code::kOk);
    EXPECT_EQ(database.Records("log").at(0).values.at("Count"), "4");
    EXPECT_EQ(RecordDelete(request, handle, record), code::kOk);
    EXPECT_TRUE(database.Records("log").empty());

    EXPECT_EQ(DatabaseClose(request, handle), code::kOk);
    EXPECT_EQ(DatabaseEnd(request), code::kOk);
    EXPECT_EQ(database.OpenHandles(), 0u);
    EXPECT_EQ(database.OpenSessions(), 0);
}

TEST_F(DatabaseCalls, ArgumentLayouts) {
    const DatabaseHandle handle = OpenShared();
    const auto open = host.CallsOf(code::kDatabaseOpen).at(0);
    EXPECT_EQ(open.texts, (std::vector<std::string>{"log", ""}));
    EXPECT_EQ(open.numbers, std::vector<std::uint32_t>{code::kAccessShared});

    database.Insert("log", {{"Name", "a"}});
    SelectRecords(request, handle, "");
    RecordDelete(request, handle, 7);
    MoveToRecord(request, handle, 1);
    MoveBy(request, handle, -2);
    EXPECT_EQ(host.CallsOf(code::kRecordDelete).at(0).numbers,
              (std::vector<std::uint32_t>{handle, 4, code::kTypeUnsigned}));
    EXPECT_EQ(host.CallsOf(code::kMoveToRecord).at(0).result, code::kOk);
    EXPECT_EQ(host.CallsOf(code::kMoveBy).at(0).numbers,
              (std::vector<std::uint32_t>{handle, std::uint32_t(-2)}));
    EXPECT_EQ(host.CallsOf(code::kSelectRecords).at(0).texts, std::vector<std::string>{""});
    EXPECT_TRUE(host.CallsOf(code::kDatabaseStart).empty());
    DatabaseStart(request);
    EXPECT_TRUE(host.CallsOf(code::kDatabaseStart).at(0).texts.empty()) << "no start texts";
}

TEST_F(DatabaseCalls, LongFieldTextGrowsOnce) {
    const std::string name(100, 'n');
    database.Insert("log", {{"Name", name}});
    const DatabaseHandle handle = OpenShared();
    SelectRecords(request, handle, "");
    MoveFirst(request, handle);
    EXPECT_EQ(Str(FieldGetText(request, handle, "Name")), name);
    const auto calls = host.CallsOf(code::kFieldGetValue);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].capacities, std::vector<std::uint32_t>{64});
    EXPECT_EQ(calls[1].capacities, std::vector<std::uint32_t>{100});
}

TEST_F(DatabaseCalls, FailuresGiveTheFallbacks) {
    database.Insert("log", {{"Name", "x"}, {"Count", "9"}});
    const DatabaseHandle handle = OpenShared();
    SelectRecords(request, handle, "");
    host.Fail(code::kFieldCount).Fail(code::kFieldGetValue).Fail(code::kSelectionCount);
    EXPECT_EQ(DatabaseFieldCount(request, handle), 0u);
    EXPECT_EQ(SelectionCount(request, handle), 0u);
    EXPECT_EQ(FieldGetInteger(request, handle, "Count"), 0);
    EXPECT_EQ(FieldGetUnsigned(request, handle, "KRIIDFIELD"), 0u);
    EXPECT_EQ(Str(FieldGetText(request, handle, "Name")), "");

    DatabaseHandle untouched = 77;
    host.Fail(code::kDatabaseOpen);
    EXPECT_NE(DatabaseOpen(request, "log", code::kAccessShared, untouched), code::kOk);
    EXPECT_EQ(untouched, 77u);
}

TEST_F(DatabaseCalls, ExclusiveOpenWaitsForEveryOtherOpen) {
    const std::uint32_t other = database.HoldOpen("log", code::kAccessShared);
    DatabaseHandle handle = 0;
    EXPECT_NE(DatabaseOpen(request, "log", code::kAccessExclusive, handle), code::kOk);
    database.Release(other);
    ASSERT_EQ(DatabaseOpen(request, "log", code::kAccessExclusive, handle), code::kOk);
    EXPECT_EQ(DatabaseAddField(request, handle, "Extra", 0x00070000), code::kOk);
    EXPECT_EQ(host.CallsOf(code::kFieldAdd).at(0).numbers,
              (std::vector<std::uint32_t>{handle, 0x00070000}));
    DatabaseHandle shared = 0;
    EXPECT_NE(DatabaseOpen(request, "log", code::kAccessShared, shared), code::kOk);
    EXPECT_EQ(database.Layout("log").back().name, "Extra");
}

TEST_F(DatabaseCalls, DecimalFieldsTravelAsText) {
    const DatabaseHandle handle = OpenShared();
    RecordCreate(request, handle);
    EXPECT_EQ(FieldSetDecimal(request, handle, "Name", KRIDecimal("0012.50")), code::kOk);
    RecordAdd(request, handle);
    EXPECT_EQ(database.Records("log").at(0).values.at("Name"), "12.5");
    SelectRecords(request, handle, "");
    MoveFirst(request, handle);
    const KRIDecimal read = FieldGetDecimal(request, handle, "Name");
    EXPECT_EQ(Str(read.ToText()), "12.5");
    EXPECT_EQ(read.Precision(), 75);
    EXPECT_EQ(read.Scale(), 25);
    EXPECT_EQ(host.CallsOf(code::kFieldGetValue).back().capacities, std::vector<std::uint32_t>{32});

    host.Fail(code::kFieldGetValue);
    const KRIDecimal failed = FieldGetDecimal(request, handle, "Name");
    EXPECT_TRUE(failed.IsEmpty());
    EXPECT_EQ(failed.Precision(), KRIDecimal::kDefaultPrecision);
}

TEST(TypedParameters, DecimalParameter) {
    struct Case {
        const char* name;
        const char* value;  // null: the parameter is absent
        bool found;
        const char* expected;  // the number's text; "" for an empty number
    } cases[] = {
        {"absent gives the default", nullptr, false, "0"},
        {"a number", "-5.5", true, "-5.5"},
        {"not a number leaves it empty", "abc", true, ""},
        {"twelve", "12", true, "12"},
    };
    for (const Case& c : cases) {
        FakeHost host;
        if (c.value) host.Param("gmtOffset", c.value);
        KRIRequest request = host.Request(code::kTag);
        KRIDecimal out(25, 10);
        EXPECT_EQ(
            GetParameterDecimal(request, KRINameKey("gmtOffset", true), 0, out, KRIDecimal(0)),
            c.found)
            << c.name;
        EXPECT_EQ(Str(out.ToText()), c.expected) << c.name;
        EXPECT_EQ(out.Scale(), 10) << c.name << ": keeps its own scale";
    }
}

TEST(TypedParameters, IntegerParameter) {
    struct Case {
        const char* name;
        const char* value;  // null: the parameter is absent
        bool found;
        std::int32_t expected;
    } cases[] = {
        {"absent gives the default", nullptr, false, 12},
        {"decimal digits", "42", true, 42},
        {"sign and trailing text", "-7px", true, -7},
        {"no number is found but 0", "abc", true, 0},
        {"thousands separators", "1,024", true, 1024},
    };
    for (const Case& c : cases) {
        FakeHost host;
        if (c.value) host.Param("displayLimit", c.value);
        KRIRequest request = host.Request(code::kTag);
        std::int32_t out = -1;
        EXPECT_EQ(GetParameterInteger(request, KRINameKey("displayLimit", true), 0, out, 12),
                  c.found)
            << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace kri

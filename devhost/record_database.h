// RecordDatabase: the server's record database behind the database callback, in SQLite.
// Each database name is a table whose row id is the record number "KRIIDFIELD"; the layout
// (field names in order, with the descriptors the module gave) is kept beside it. A handle
// is one open of a database with its own selection and current record:
//   - an open is shared (2) or exclusive (3); an exclusive open fails while any other open
//     of the name exists and blocks every other open until closed. Adding fields needs it.
//   - searches go through the search grammar and bound parameters, never into SQL text.
//   - names of databases and fields are checked (letters, digits, blank, '_', '-', at most
//     64 bytes) before they become quoted identifiers.
// Results are 0 for success, or a four-character failure code.
//
// Thread rules: every operation may be called from any thread; one lock serialises them.
// A handle may be used from any thread, but the module uses each from one call at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sqlite_connection.h"

namespace devhost {

class RecordDatabase {
public:
    static constexpr std::string_view kRecordNumberField = "KRIIDFIELD";

    explicit RecordDatabase(const std::string& filePath);
    ~RecordDatabase();

    bool Valid() const { return connection_.Valid(); }

    std::uint32_t Open(std::string_view name, std::uint32_t mode, std::uint32_t& handle);
    std::uint32_t Close(std::uint32_t handle);
    std::uint32_t AddField(std::uint32_t handle, std::string_view field, std::uint32_t descriptor);
    std::uint32_t FieldCount(std::uint32_t handle, std::uint32_t& count);

    // A new, empty current record, stored by AddRecord.
    std::uint32_t CreateRecord(std::uint32_t handle);
    std::uint32_t AddRecord(std::uint32_t handle);
    // Writes the changed fields of the current (stored) record back.
    std::uint32_t UpdateRecord(std::uint32_t handle);
    std::uint32_t DeleteRecord(std::uint32_t handle, std::uint32_t record);

    // Field values travel as text; numbers as their decimal text.
    std::uint32_t SetField(std::uint32_t handle, std::string_view field, std::string_view value);
    std::uint32_t GetField(std::uint32_t handle, std::string_view field, std::string& value);

    // Selects the matching records in record-number order. No record is current until a
    // move (MoveFirst, MoveTo): fields read straight after a search fail, as on a host
    // whose cursor starts before the first record.
    std::uint32_t Select(std::uint32_t handle, std::string_view search);
    std::uint32_t SelectionCount(std::uint32_t handle, std::uint32_t& count);
    std::uint32_t MoveFirst(std::uint32_t handle);
    std::uint32_t MoveNext(std::uint32_t handle);
    std::uint32_t MoveTo(std::uint32_t handle, std::uint32_t record);
    std::uint32_t MoveBy(std::uint32_t handle, std::int32_t step);

private:
    struct Record {
        std::int64_t number = 0;  // 0: created, not yet added
        std::map<std::string, std::string> values;
        std::set<std::string> changed;
    };
    struct OpenDatabase {
        std::string name;
        std::uint32_t mode = 0;
        std::vector<std::int64_t> selection;
        std::size_t position = 0;
        std::unique_ptr<Record> current;
    };
    struct NameLocks {
        int shared = 0;
        bool exclusive = false;
    };

    // Runs work on the open database of handle under the lock; 'MNtF' for an unknown handle.
    template <typename Work>
    std::uint32_t WithOpen(std::uint32_t handle, Work work);
    std::vector<std::string> Layout(const std::string& name);
    bool HasField(const std::string& name, std::string_view field);
    std::uint32_t LoadCurrent(OpenDatabase& open, std::size_t position);

    std::mutex mutex_;
    SqliteConnection connection_;
    std::map<std::uint32_t, OpenDatabase> handles_;
    std::map<std::string, NameLocks> locks_;
    std::uint32_t nextHandle_ = 1;
};

// True for a database or field name that may become an identifier.
bool IsSafeRecordName(std::string_view name);

}  // namespace devhost

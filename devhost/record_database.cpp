/*
 * Offers record tables in one SQLite file through numeric handles. Open takes a shared or
 * exclusive lock on a name and hands out a handle; each handle carries its own selection of record
 * numbers, a position in it and one current record held in memory. Select fills the selection, the
 * Move methods load a current record from it, SetField changes only that copy, and AddRecord or
 * UpdateRecord writes it to the table. The order and descriptors of fields are kept in a separate
 * layout table.
 */
#include "record_database.h"

#include <algorithm>

#include "host/four_char_code.h"
#include "search_grammar.h"
#include "tag_names.h"

namespace devhost {

namespace {

using kri::code::kOk;
constexpr std::uint32_t kFailed = kri::code::kUnknownError;
constexpr std::uint32_t kNotFound = kri::code::kNotFound;
constexpr std::uint32_t kLocked = kri::FourCharCode("MLck");
constexpr std::uint32_t kRefused = kri::code::kInvalidParameterValue;

// SQLite keeps the sqlite_ prefix for its own tables, and quillet_ covers the layout table below,
// so neither can be opened as a record table. substr cuts at the end of a shorter name, which then
// simply fails to match.
bool IsReservedName(std::string_view name) {
    return EqualsIgnoringCase(name.substr(0, 7), "sqlite_") ||
           EqualsIgnoringCase(name.substr(0, 8), "quillet_");
}

}  // namespace

// Accepts 1 to 64 ASCII letters, digits, blanks, underscores and hyphens, with no blank at either
// end. Used for table and field names alike.
bool IsSafeRecordName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == ' ' || name.back() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == ' ' || c == '_' || c == '-';
    });
}

RecordDatabase::RecordDatabase(const std::string& filePath) : connection_(filePath) {
    // One row per field of each record table. The primary key rejects the same field twice in one
    // table, and position preserves the order in which fields were added.
    connection_.Execute(
        "CREATE TABLE IF NOT EXISTS quillet_layout ("
        "database TEXT NOT NULL, position INTEGER NOT NULL, field TEXT NOT NULL, descriptor "
        "INTEGER NOT NULL, "
        "PRIMARY KEY (database, field))");
}

RecordDatabase::~RecordDatabase() = default;

// Looks up the handle and runs work with mutex_ held throughout, or returns kNotFound for an
// unknown handle. The mutex is not recursive, so work must not call another public method that
// locks it; Layout, HasField and LoadCurrent take no lock and count on the caller holding it.
// Holding it also keeps LastInsertId and ChangedRows tied to the statement just run.
template <typename Work>
std::uint32_t RecordDatabase::WithOpen(std::uint32_t handle, Work work) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = handles_.find(handle);
    return found == handles_.end() ? kNotFound : work(found->second);
}

std::vector<std::string> RecordDatabase::Layout(const std::string& name) {
    std::vector<std::string> fields;
    SqliteStatement select(
        connection_.Handle(),
        "SELECT field FROM quillet_layout WHERE database = ?1 ORDER BY position");
    select.Bind(1, name);
    while (select.Step()) fields.push_back(select.ColumnText(0));
    return fields;
}

// The comparison is exact, so Age is not found when the layout holds age.
bool RecordDatabase::HasField(const std::string& name, std::string_view field) {
    std::vector<std::string> fields = Layout(name);
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

std::uint32_t RecordDatabase::Open(std::string_view name, std::uint32_t mode,
                                   std::uint32_t& handle) {
    if (!IsSafeRecordName(name) || IsReservedName(name)) return kRefused;
    if (mode != kri::code::kAccessShared && mode != kri::code::kAccessExclusive) return kRefused;
    std::lock_guard<std::mutex> lock(mutex_);
    NameLocks& locks = locks_[std::string(name)];
    bool exclusive = mode == kri::code::kAccessExclusive;
    // Any number of shared openings may coexist, but an exclusive one must be alone. After two
    // shared opens, an exclusive open gets kLocked until both are closed.
    if (locks.exclusive || (exclusive && locks.shared > 0)) return kLocked;
    std::string table = QuoteIdentifier(name);
    // AUTOINCREMENT keeps SQLite from reusing the number of a deleted record, so an old selection
    // cannot come to point at a newer row.
    if (!connection_.Execute("CREATE TABLE IF NOT EXISTS " + table + " (" +
                             std::string(kRecordNumberField) +
                             " INTEGER PRIMARY KEY AUTOINCREMENT)")) {
        return kFailed;
    }
    // Counted only once the table exists, so a failed CREATE leaves no lock behind.
    if (exclusive) locks.exclusive = true;
    else ++locks.shared;
    handle = nextHandle_++;
    // Skips 0 when the 32-bit counter wraps.
    if (nextHandle_ == 0) nextHandle_ = 1;
    handles_[handle] = OpenDatabase{std::string(name), mode, {}, 0, nullptr};
    return kOk;
}

std::uint32_t RecordDatabase::Close(std::uint32_t handle) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        NameLocks& locks = locks_[open.name];
        if (open.mode == kri::code::kAccessExclusive) locks.exclusive = false;
        else --locks.shared;
        // Must come last: erasing the entry destroys the object that open refers to.
        handles_.erase(handle);
        return kOk;
    });
}

std::uint32_t RecordDatabase::AddField(std::uint32_t handle, std::string_view field,
                                       std::uint32_t descriptor) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        // Changing the columns needs the exclusive lock, which means no other handle has this name
        // open.
        if (open.mode != kri::code::kAccessExclusive) return kLocked;
        if (!IsSafeRecordName(field) || EqualsIgnoringCase(field, kRecordNumberField))
            return kRefused;
        if (HasField(open.name, field)) return kRefused;
        // The position is the number of fields already stored, so the first field gets 0 and the
        // third gets 2.
        SqliteStatement insert(
            connection_.Handle(),
            "INSERT INTO quillet_layout (database, position, field, descriptor) VALUES "
            "(?1, (SELECT COUNT(*) FROM quillet_layout WHERE database = ?1), ?2, ?3)");
        insert.Bind(1, open.name);
        insert.Bind(2, field);
        insert.Bind(3, static_cast<std::int64_t>(descriptor));
        // The layout row and the column must appear together. If age exists and Age is added, the
        // layout accepts the row, but ALTER TABLE fails because SQLite ignores case in column
        // names, and the rollback takes the row out again.
        if (!connection_.Execute("BEGIN")) return kFailed;
        bool added = connection_.Run(insert) &&
                     connection_.Execute("ALTER TABLE " + QuoteIdentifier(open.name) +
                                         " ADD COLUMN " + QuoteIdentifier(field) + " TEXT");
        connection_.Execute(added ? "COMMIT" : "ROLLBACK");
        return added ? kOk : kFailed;
    });
}

// Counts layout rows, so the record number column is not included.
std::uint32_t RecordDatabase::FieldCount(std::uint32_t handle, std::uint32_t& count) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        count = static_cast<std::uint32_t>(Layout(open.name).size());
        return kOk;
    });
}

std::uint32_t RecordDatabase::CreateRecord(std::uint32_t handle) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        // Replaces the current record, dropping any unsaved changes. Number 0 marks a record that
        // is not in the table yet; AddRecord requires it, while UpdateRecord, MoveNext and MoveBy
        // refuse it.
        open.current = std::make_unique<Record>();
        return kOk;
    });
}

std::uint32_t RecordDatabase::AddRecord(std::uint32_t handle) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        if (!open.current || open.current->number != 0) return kFailed;
        Record& record = *open.current;
        std::string columns;
        std::string placeholders;
        // This loop and the binding loop below walk the same container, so each value meets its
        // own column. Fields age and name give two columns and the placeholders "?, ?", bound as 1
        // and 2.
        for (const auto& [field, value] : record.values) {
            columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(field);
            placeholders += (placeholders.empty() ? "?" : ", ?");
        }
        std::string table = QuoteIdentifier(open.name);
        // SQLite has no INSERT with an empty column list, so a record with no values set needs
        // DEFAULT VALUES.
        std::string sql = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                          : "INSERT INTO " + table + " (" + columns + ") VALUES (" +
                                                placeholders + ")";
        SqliteStatement insert(connection_.Handle(), sql);
        int index = 1;
        for (const auto& [field, value] : record.values) insert.Bind(index++, value);
        if (!connection_.Run(insert)) return kFailed;
        record.number = connection_.LastInsertId();
        // The stored row now matches the copy, so a later UpdateRecord writes only fields set
        // after this point.
        record.changed.clear();
        return kOk;
    });
}

std::uint32_t RecordDatabase::UpdateRecord(std::uint32_t handle) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        if (!open.current || open.current->number == 0) return kFailed;
        Record& record = *open.current;
        if (record.changed.empty()) return kOk;
        std::string assignments;
        for (const std::string& field : record.changed) {
            assignments += (assignments.empty() ? "" : ", ") + QuoteIdentifier(field) + " = ?";
        }
        SqliteStatement update(connection_.Handle(), "UPDATE " + QuoteIdentifier(open.name) +
                                                         " SET " + assignments + " WHERE " +
                                                         std::string(kRecordNumberField) + " = ?");
        int index = 1;
        for (const std::string& field : record.changed) update.Bind(index++, record.values[field]);
        // The loop leaves index one past the last field: with two changed fields they bind as 1
        // and 2, and the record number as 3.
        update.Bind(index, record.number);
        if (!connection_.Run(update)) return kFailed;
        // The row may have been deleted since it was loaded. The changed set is kept in that case.
        if (connection_.ChangedRows() != 1) return kNotFound;
        record.changed.clear();
        return kOk;
    });
}

// Leaves selections and current records as they are. A later move to the deleted number finds no
// row and returns kNotFound.
std::uint32_t RecordDatabase::DeleteRecord(std::uint32_t handle, std::uint32_t number) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        SqliteStatement remove(connection_.Handle(), "DELETE FROM " + QuoteIdentifier(open.name) +
                                                         " WHERE " +
                                                         std::string(kRecordNumberField) + " = ?1");
        remove.Bind(1, static_cast<std::int64_t>(number));
        if (!connection_.Run(remove)) return kFailed;
        return connection_.ChangedRows() == 1 ? kOk : kNotFound;
    });
}

std::uint32_t RecordDatabase::SetField(std::uint32_t handle, std::string_view field,
                                       std::string_view value) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        // The record number field is never in the layout, since AddField refuses it, so it cannot
        // be set here.
        if (!open.current || !HasField(open.name, field)) return kNotFound;
        std::string name(field);
        open.current->values[name] = std::string(value);
        open.current->changed.insert(name);
        return kOk;
    });
}

std::uint32_t RecordDatabase::GetField(std::uint32_t handle, std::string_view field,
                                       std::string& value) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        if (!open.current) return kNotFound;
        if (field == kRecordNumberField) {
            if (open.current->number == 0) return kNotFound;
            value = std::to_string(open.current->number);
            return kOk;
        }
        if (!HasField(open.name, field)) return kNotFound;
        auto found = open.current->values.find(std::string(field));
        // A field of the table that this record has no value for reads as an empty string, not as
        // an error.
        value = found == open.current->values.end() ? std::string() : found->second;
        return kOk;
    });
}

std::uint32_t RecordDatabase::Select(std::uint32_t handle, std::string_view search) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        std::optional<SearchQuery> query = ParseSearch(search);
        // The field name comes from the search text and goes into the SQL as an identifier, so it
        // must be one the layout knows. The value is bound instead.
        if (!query || (!query->matchAll && !HasField(open.name, query->field))) return kRefused;
        std::string sql =
            "SELECT " + std::string(kRecordNumberField) + " FROM " + QuoteIdentifier(open.name);
        if (!query->matchAll) sql += " WHERE " + QuoteIdentifier(query->field) + " = ?1";
        sql += " ORDER BY " + std::string(kRecordNumberField);
        SqliteStatement select(connection_.Handle(), sql);
        if (!query->matchAll) select.Bind(1, query->value);
        std::vector<std::int64_t> selection;
        while (select.Step()) selection.push_back(select.ColumnInt(0));
        // Step returns false on an error as well as at the end. Only a complete result replaces
        // the old selection, so a failed search leaves the selection and current record untouched.
        if (!select.Done()) return kFailed;
        open.selection = std::move(selection);
        open.current.reset();
        return kOk;
    });
}

// Counts the numbers found by the last Select, including records deleted since then.
std::uint32_t RecordDatabase::SelectionCount(std::uint32_t handle, std::uint32_t& count) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        count = static_cast<std::uint32_t>(open.selection.size());
        return kOk;
    });
}

// Reads the row afresh, because the selection holds only numbers. current and position change
// together and only on success, so a move that fails leaves the handle where it was, while one
// that succeeds discards unsaved field changes.
std::uint32_t RecordDatabase::LoadCurrent(OpenDatabase& open, std::size_t position) {
    if (position >= open.selection.size()) return kNotFound;
    SqliteStatement select(connection_.Handle(), "SELECT * FROM " + QuoteIdentifier(open.name) +
                                                     " WHERE " + std::string(kRecordNumberField) +
                                                     " = ?1");
    select.Bind(1, open.selection[position]);
    if (!select.Step()) return kNotFound;
    auto record = std::make_unique<Record>();
    record->number = open.selection[position];
    for (int column = 0; column < select.ColumnCount(); ++column) {
        std::string name = select.ColumnName(column);
        if (name != kRecordNumberField) record->values[name] = select.ColumnText(column);
    }
    open.current = std::move(record);
    open.position = position;
    return kOk;
}

std::uint32_t RecordDatabase::MoveFirst(std::uint32_t handle) {
    return WithOpen(handle, [&](OpenDatabase& open) { return LoadCurrent(open, 0); });
}

std::uint32_t RecordDatabase::MoveNext(std::uint32_t handle) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        if (!open.current || open.current->number == 0) return kNotFound;
        return LoadCurrent(open, open.position + 1);
    });
}

std::uint32_t RecordDatabase::MoveTo(std::uint32_t handle, std::uint32_t number) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        // Only numbers in the selection can be reached. With 4, 7 and 9 selected, 7 loads position
        // 1 and 5 gives kNotFound even if the table has such a record.
        auto found = std::find(open.selection.begin(), open.selection.end(),
                               static_cast<std::int64_t>(number));
        if (found == open.selection.end()) return kNotFound;
        return LoadCurrent(open, static_cast<std::size_t>(found - open.selection.begin()));
    });
}

std::uint32_t RecordDatabase::MoveBy(std::uint32_t handle, std::int32_t step) {
    return WithOpen(handle, [&](OpenDatabase& open) -> std::uint32_t {
        if (!open.current || open.current->number == 0) return kNotFound;
        // Signed 64-bit arithmetic lets a step back go below zero and be caught: position 2 with
        // step -3 gives -1. A target past the end is refused by LoadCurrent.
        std::int64_t target = static_cast<std::int64_t>(open.position) + step;
        if (target < 0) return kNotFound;
        return LoadCurrent(open, static_cast<std::size_t>(target));
    });
}

}  // namespace devhost

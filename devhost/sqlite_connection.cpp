/*
 * Compiles, binds and steps SQLite statements over one open database. A failed open or prepare
 * leaves a null pointer that Valid reports and that makes Bind, Step and Run do nothing. The
 * column readers have no such check, so call them only after Step returned true.
 */
#include "sqlite_connection.h"

#include <sqlite3.h>

namespace devhost {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    // The null tail pointer means only the first statement in sql is compiled; text after it is
    // ignored.
    if (db == nullptr || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()),
                                            &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::Bind(int index, std::string_view text) {
    if (statement_ != nullptr) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before Step.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
}

void SqliteStatement::Bind(int index, std::int64_t number) {
    if (statement_ != nullptr) sqlite3_bind_int64(statement_, index, number);
}

bool SqliteStatement::Step() {
    if (statement_ == nullptr) return false;
    int rc = sqlite3_step(statement_);
    done_ = rc == SQLITE_DONE;
    return rc == SQLITE_ROW;
}

std::string SqliteStatement::ColumnText(int index) const {
    // Fetch the text before its byte count: this call may convert the value, and the count must
    // match the converted form.
    const unsigned char* text = sqlite3_column_text(statement_, index);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       sqlite3_column_bytes(statement_, index));
}

std::int64_t SqliteStatement::ColumnInt(int index) const {
    return sqlite3_column_int64(statement_, index);
}

bool SqliteStatement::ColumnIsNull(int index) const {
    return sqlite3_column_type(statement_, index) == SQLITE_NULL;
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(statement_); }

std::string SqliteStatement::ColumnName(int index) const {
    const char* name = sqlite3_column_name(statement_, index);
    return name != nullptr ? name : "";
}

SqliteConnection::SqliteConnection(const std::string& filePath) {
    if (sqlite3_open(filePath.c_str(), &db_) != SQLITE_OK) {
        // A failed sqlite3_open usually still hands back a handle, which has to be closed.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Set before the journal change, so that it too waits up to 2000 ms for a lock.
    sqlite3_busy_timeout(db_, 2000);
    Execute("PRAGMA journal_mode=WAL");
}

// Destroy every statement first; sqlite3_close refuses while one remains.
SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

bool SqliteConnection::Execute(std::string_view sql) {
    SqliteStatement statement(db_, sql);
    return Run(statement);
}

bool SqliteConnection::Run(SqliteStatement& statement) {
    if (!statement.Valid()) return false;
    while (statement.Step()) {
    }
    return statement.Done();
}

std::int64_t SqliteConnection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteConnection::ChangedRows() const { return sqlite3_changes(db_); }

std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

}  // namespace devhost

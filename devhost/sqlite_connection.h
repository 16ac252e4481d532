// SqliteConnection and SqliteStatement: a thin owner of one SQLite database file and of
// its prepared statements. Values always reach SQL as bound parameters; the only text ever
// spliced into a statement is an identifier that QuoteIdentifier made from a checked name.
//
// Thread rules: a connection and its statements are not shared between threads without a
// lock; the stores that own them hold one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace devhost {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Valid() const { return statement_ != nullptr; }
    // Parameters are numbered from 1, as in SQL.
    void Bind(int index, std::string_view text);
    void Bind(int index, std::int64_t number);
    // True while a row is available; Done() tells a clean end from an error.
    bool Step();
    bool Done() const { return done_; }
    std::string ColumnText(int index) const;
    std::int64_t ColumnInt(int index) const;
    bool ColumnIsNull(int index) const;
    int ColumnCount() const;
    std::string ColumnName(int index) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    bool done_ = false;
};

class SqliteConnection {
public:
    // Opens (creating) the file; Valid() is false when that failed.
    explicit SqliteConnection(const std::string& filePath);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool Valid() const { return db_ != nullptr; }
    // Runs a statement that takes no parameters and returns no rows.
    bool Execute(std::string_view sql);
    // Runs a whole statement with bound parameters to its end; true when it finished cleanly.
    bool Run(SqliteStatement& statement);
    std::int64_t LastInsertId() const;
    int ChangedRows() const;
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// "name" with every double quote doubled: a safe SQL identifier for a checked name.
std::string QuoteIdentifier(std::string_view name);

}  // namespace devhost

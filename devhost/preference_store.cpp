#include "preference_store.h"

namespace devhost {

PreferenceStore::PreferenceStore(const std::string& filePath) : connection_(filePath) {
    connection_.Execute(
        "CREATE TABLE IF NOT EXISTS preferences ("
        "region TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (region, key))");
}

std::optional<std::string> PreferenceStore::Get(std::string_view region, std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement select(connection_.Handle(), "SELECT value FROM preferences WHERE region = ?1 AND key = ?2");
    select.Bind(1, region);
    select.Bind(2, key);
    if (!select.Step()) return std::nullopt;
    return select.ColumnText(0);
}

bool PreferenceStore::Set(std::string_view region, std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement upsert(connection_.Handle(),
                           "INSERT INTO preferences (region, key, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (region, key) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, region);
    upsert.Bind(2, key);
    upsert.Bind(3, value);
    return connection_.Run(upsert);
}

bool PreferenceStore::Remove(std::string_view region, std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    SqliteStatement remove(connection_.Handle(), "DELETE FROM preferences WHERE region = ?1 AND key = ?2");
    remove.Bind(1, region);
    remove.Bind(2, key);
    return connection_.Run(remove);
}

}  // namespace devhost

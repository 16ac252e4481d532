/*
 * Keeps an SQLite table and a map in step: the constructor fills the map from the table, Get reads
 * only the map, and Set and Remove change the table first and the map after it succeeds. A failed
 * write therefore leaves both reads and file at the old value.
 */
#include "preference_store.h"

#include <mutex>

namespace devhost {

PreferenceStore::PreferenceStore(const std::string& filePath) : connection_(filePath) {
    connection_.Execute(
        "CREATE TABLE IF NOT EXISTS preferences ("
        "region TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (region, key))");
    // Runs after the CREATE, so a new file has a table to read. No lock is needed while the object
    // is still being built.
    SqliteStatement all(connection_.Handle(), "SELECT region, key, value FROM preferences");
    while (all.Step()) values_[Key{all.ColumnText(0), all.ColumnText(1)}] = all.ColumnText(2);
}

std::optional<std::string> PreferenceStore::Get(std::string_view region, std::string_view key) {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    auto found = values_.find(Key{region, key});
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool PreferenceStore::Set(std::string_view region, std::string_view key, std::string_view value) {
    // Held across both the file write and the map change, so no reader or second writer gets in
    // between.
    std::unique_lock<std::shared_mutex> lock(mutex_);
    SqliteStatement upsert(connection_.Handle(),
                           "INSERT INTO preferences (region, key, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (region, key) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, region);
    upsert.Bind(2, key);
    upsert.Bind(3, value);
    if (!connection_.Run(upsert)) return false;
    values_[Key{region, key}] = std::string(value);
    return true;
}

bool PreferenceStore::Remove(std::string_view region, std::string_view key) {
    std::unique_lock<std::shared_mutex> lock(mutex_);
    SqliteStatement remove(connection_.Handle(),
                           "DELETE FROM preferences WHERE region = ?1 AND key = ?2");
    remove.Bind(1, region);
    remove.Bind(2, key);
    if (!connection_.Run(remove)) return false;
    // Erasing a key that was not stored does nothing, and the call still returns true.
    values_.erase(Key{region, key});
    return true;
}

}  // namespace devhost

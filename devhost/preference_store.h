// PreferenceStore: the module's preferences, one set per region, kept in an SQLite file.
// The module reads and writes them with 'MGPr', 'MSPr' and 'MRPr'; a region is normally one
// served site. Every tag a page runs reads one preference, so reads are answered from a
// copy in memory, loaded at start; writes go to the file first and then to the copy.
//
// Thread rules: every operation may be called from any thread. Reads share a lock;
// writes take it alone, so a read never sees a value the file does not hold.
#pragma once

#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>

#include "sqlite_connection.h"

namespace devhost {

class PreferenceStore {
public:
    explicit PreferenceStore(const std::string& filePath);

    bool Valid() const { return connection_.Valid(); }
    std::optional<std::string> Get(std::string_view region, std::string_view key);
    bool Set(std::string_view region, std::string_view key, std::string_view value);
    // True when the key is gone afterwards, stored before or not.
    bool Remove(std::string_view region, std::string_view key);

private:
    using Key = std::pair<std::string, std::string>;  // region, key

    std::shared_mutex mutex_;
    SqliteConnection connection_;
    std::map<Key, std::string, std::less<>> values_;
};

}  // namespace devhost

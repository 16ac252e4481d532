// PreferenceStore: the module's preferences, one set per region, kept in an SQLite file.
// The module reads and writes them with 'MGPr', 'MSPr' and 'MRPr'; a region is normally one
// served site.
//
// Thread rules: every operation may be called from any thread; one lock serialises them.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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
    std::mutex mutex_;
    SqliteConnection connection_;
};

}  // namespace devhost

// Test data of the failed-mail log: its name, its layout as the host stores it, and
// records made the way the status-report action makes them.
//
// Thread rules: constants and plain functions; use from the test's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/memory_database.h"

namespace kri::test {

inline const std::string kLogName = "__KRIDB__SendMail_Log__";

// The 11 fields in order, with their descriptors.
const std::vector<MemoryDatabase::Field>& LogLayout();

// Defines the log with its layout in database.
void DefineLog(MemoryDatabase& database);

// A record as a first failure report leaves it; values overrides or adds fields.
MemoryDatabase::Values LogRecord(const std::string& messageId, const MemoryDatabase::Values& values = {});

}  // namespace kri::test

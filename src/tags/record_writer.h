// RecordWriter: sets fields of a database's current record in order and stops at the
// first failure, so a sequence of sets reads as one statement and has one result.
//
// Thread rules: one writer per request, used by the request's thread.
#pragma once

#include <cstdint>

#include "foundation/decimal.h"
#include "foundation/text_string.h"
#include "host/database_calls.h"
#include "host/request.h"

namespace kri {

class RecordWriter {
 public:
    RecordWriter(KRIRequest& request, DatabaseHandle handle) : request_(request), handle_(handle) {}

    // Each does nothing once a set has failed.
    RecordWriter& Text(const char* field, const KRIString& value);
    RecordWriter& Integer(const char* field, std::int32_t value);
    RecordWriter& Decimal(const char* field, const KRIDecimal& value);

    // 0, or the result of the set that failed.
    std::uint32_t Result() const { return result_; }

 private:
    KRIRequest& request_;
    DatabaseHandle handle_;
    std::uint32_t result_ = 0;
};

}  // namespace kri

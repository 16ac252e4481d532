// The ids that pages and status reports post back to the module, checked before they
// reach a search, a file name or a record move: anything but plain decimal digits of a
// usable size counts as missing, so a posted "../x" or "1' OR '" names nothing.
//
// Thread rules: stateless; safe from any thread.
#pragma once

#include <cstdint>

#include "foundation/decimal.h"
#include "foundation/text_string.h"
#include "host/database_calls.h"

namespace kri {

// The most digits of a "Message ID", the number of a stored message file's name.
inline constexpr std::uint32_t kMaxMessageIdDigits = 25;

// True for 1 to 25 decimal digits.
bool IsMessageId(const KRIString& text);

// A message id as the log keeps it: a number of precision 25 and scale 0.
// REQUIRES: IsMessageId(digits).
KRIDecimal MessageIdNumber(const KRIString& digits);

// Reads a record number written as decimal digits whose value fits 32 bits.
bool ParseRecordNumber(const KRIString& text, RecordNumber& record);

}  // namespace kri

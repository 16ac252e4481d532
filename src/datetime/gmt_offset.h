// GMT offsets as Internet mail dates write them (RFC 5322 zones): a sign, the hours in at
// least two digits and the minutes in two, so 5.5 hours east is "+0530", 5.75 is "+0545"
// and -0.5 is "-0030"; longer hours stay whole (100 is "+10000"); a zero offset is "GMT".
// The text always names the offset whose time it labels, so a date moved by an offset
// and labelled with its text agree to the minute.
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include <cstdint>

#include "foundation/decimal.h"
#include "foundation/text_string.h"

namespace kri {

// An offset in hours east of Greenwich as text; the empty text for an empty offset. The
// minutes are the whole minutes of the fraction, truncated toward zero.
KRIString GmtOffsetText(const KRIDecimal& offset);

// The same text for an offset in whole minutes east of Greenwich.
KRIString GmtOffsetTextFromMinutes(std::int64_t minutesEast);

// The offset in whole minutes east, truncated toward zero as its text is; hours beyond
// 32 bits wrap, as the integer reader does. 0 for an empty offset.
std::int64_t GmtOffsetMinutes(const KRIDecimal& offset);

}  // namespace kri

// Reading and writing the text of a KRIDecimal value (its encoding: decimal_encoding.h).
//
// Reading under precision P and scale S: leading spaces, one optional sign, then digits
// with at most one '.', and trailing spaces. Integer digits take the positions 0 to
// P - S - 1 and fraction digits the positions from P - S on; one fraction digit beyond
// the scale is kept when it is 5 or more (no rounding on input), and at the first
// fraction digit that cannot be kept the rest of the text is not examined. Outcomes:
// a number, zero (also for a text of only a sign, zeros, a point or spaces, and for a
// second point), or no value (too many integer digits, a misplaced sign, any other
// byte, a NUL included).
//
// Writing gives plain decimal text: no exponent, no grouping, no trailing fraction zeros.
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri::decimal {

// Writes the encoding of text[0, length) read under precision and scale, without the
// terminator, and returns its length; 0 means no value. REQUIRES: out holds
// kMaxEncodingBytes; 0 <= scale <= precision <= kMaxPrecision.
std::uint32_t ParseText(const char* text, std::uint32_t length, std::int32_t precision,
                        std::int32_t scale, char* out);

// The text of an encoding; the empty text for no value.
KRIString FormatText(const char* value);

}  // namespace kri::decimal

// The integer and real checks of kriValidateData: a value's form, and its place between
// an optional lower and upper bound (both inclusive). A bound whose text is empty is not
// given; a bound text without a number counts as 0.
//
// Integers are compared exactly as the numbers they are, whatever their length: the value
// is its digits, and a bound is the real its text starts with (ParseReal), truncated
// toward zero. Reals are compared as double-precision numbers.
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include "foundation/text_string.h"

namespace kri {

struct NumberBounds {
    KRIString lower;
    KRIString upper;
};

// Valid when every byte is a digit '0'..'9' (no sign, blank or point) and the number lies
// within the bounds.
bool IsValidInteger(const KRIString& data, const NumberBounds& bounds);

// Valid when, after trailing zeros and then trailing points are dropped from a value with
// a point, what is left holds only digits and at most one point (no sign, no exponent),
// and its number lies within the bounds. A lone point is the valid real 0.
bool IsValidReal(const KRIString& data, const NumberBounds& bounds);

}  // namespace kri

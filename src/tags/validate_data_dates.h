// The date check of kriValidateData. A date text has three fields, month, day and year
// ("MM-DD-YYYY", the default) or day, month and year (dateFormat "DD-MM-YYYY" in any
// case), split at the delimiter, or when that is empty at the first of "-", "/" and "."
// that the text holds. Each field is read as a real (leading blanks allowed, reading
// stops at the first byte that cannot continue a number, no number is 0); the month must
// lie in 1..12, the year in 1000..9999 and the day in 1..the days of that month, whose
// whole parts then name the day.
//
// The date must lie within the bounds given (date texts read the same way; one that does
// not parse makes every value invalid) and within the spans given: at most upperSpan
// days after today and lowerSpan days before it (reals; today is the day number of the
// present moment on the platform clock). Rules with an empty text are not given.
//
// Thread rules: pure functions of their arguments and the platform clock.
#pragma once

#include "foundation/text_string.h"

namespace kri {

struct DateRules {
    KRIString lowerBound;
    KRIString upperBound;
    KRIString lowerSpan;
    KRIString upperSpan;
    KRIString dateFormat;
    KRIString delimiter;
};

bool IsValidDate(const KRIString& data, const DateRules& rules);

}  // namespace kri

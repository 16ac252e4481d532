// KRIDayNumber: a calendar date and a time of day as one continuous count of days, so
// that dates compare and subtract as numbers and a moment can be written as one number.
// It keeps the day number (calendar.h: the Julian Day Number minus one, 1 January 2000
// is 2451544) and the day number plus the fraction of the day that had passed, as a
// KRIDecimal of precision 38 and scale 8 (2451544.5 at noon on that day).
//
// Thread rules: a day number is used by one thread at a time; the present moment comes
// from the platform clock, which any thread may read. Intentionally copyable.
#pragma once

#include <cstdint>

#include "datetime/date.h"
#include "foundation/decimal.h"
#include "foundation/object.h"

class KRIDayNumber : public KRIObject {
 public:
    // The present moment in the server's local time.
    KRIDayNumber();
    // Values are taken as they are: a day past the end of its month counts on into the
    // next, an hour of 25 adds more than a day to the fraction.
    KRIDayNumber(std::uint8_t month, std::uint8_t day, std::uint16_t year, std::uint8_t hour,
                 std::uint8_t minute, std::uint8_t second);

    std::uint32_t DayNumber() const { return dayNumber_; }
    // The fraction is the seconds of the day over 86400, rounded half away from zero to
    // eight places; at midnight the value is the day number itself.
    KRIDecimal DayAndFraction() const { return dayAndFraction_; }

 private:
    explicit KRIDayNumber(const KRIDate& moment);

    std::uint32_t dayNumber_;
    KRIDecimal dayAndFraction_;
};

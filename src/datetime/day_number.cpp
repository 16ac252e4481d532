#include "datetime/day_number.h"

#include "datetime/calendar.h"

KRIDayNumber::KRIDayNumber() : KRIDayNumber(KRIDate()) {}

KRIDayNumber::KRIDayNumber(const KRIDate& moment)
    : KRIDayNumber(moment.Month(), moment.Day(), moment.Year(), moment.Hour(), moment.Minute(),
                   moment.Second()) {}

KRIDayNumber::KRIDayNumber(std::uint8_t month, std::uint8_t day, std::uint16_t year,
                           std::uint8_t hour, std::uint8_t minute, std::uint8_t second)
    : dayNumber_(kri::DayNumberFromDate(month, day, year)) {
    KRIDecimal fraction(std::uint32_t(kri::SecondsFromTime(hour, minute, second)));
    fraction /= KRIDecimal(std::uint32_t(kri::kSecondsPerDay));
    dayAndFraction_ = KRIDecimal(dayNumber_);
    dayAndFraction_ += fraction;
}

/*
 * Turns a clock reading into a day number and seconds since midnight, and works out each calendar
 * or clock part from those two counts when asked. The constructor and the add and subtract methods
 * all end in Move, which alone carries seconds across midnight. Timestamp converts the day number
 * once and reads the time of day through the getters.
 */
#include "datetime/date.h"

#include <initializer_list>

#include "datetime/calendar.h"
#include "foundation/text_utilities.h"
#include "platform/clock.h"

namespace {

struct CalendarDate {
    std::uint8_t month, day;
    std::uint16_t year;
};

CalendarDate DateOf(std::uint32_t dayNumber) {
    CalendarDate date;
    kri::DateFromDayNumber(dayNumber, date.month, date.day, date.year);
    return date;
}

}  // namespace

KRIDate::KRIDate() {
    const kri::platform::LocalTime now = kri::platform::CurrentClock().Now();
    dayNumber_ = kri::DayNumberFromDate(std::uint8_t(now.month), std::uint8_t(now.day),
                                        std::uint16_t(now.year));
    seconds_ = kri::SecondsFromTime(std::uint8_t(now.hour), std::uint8_t(now.minute),
                                    std::uint8_t(now.second));
    biasMinutes_ = now.biasMinutes;
    // At a leap second the count reaches 86400; a move by zero carries it into the next day and
    // restores the range.
    Move(0);
}

std::uint8_t KRIDate::Month() const { return DateOf(dayNumber_).month; }

std::uint8_t KRIDate::Day() const { return DateOf(dayNumber_).day; }

std::uint16_t KRIDate::Year() const { return DateOf(dayNumber_).year; }

std::uint8_t KRIDate::Hour() const { return std::uint8_t(seconds_ / 3600); }

std::uint8_t KRIDate::Minute() const { return std::uint8_t(seconds_ % 3600 / 60); }

std::uint8_t KRIDate::Second() const { return std::uint8_t(seconds_ % 60); }

// Counts move in 64 bits, so that no count of minutes or hours wraps; whole days go into
// the day number, which wraps modulo 2^32 like every day number.
void KRIDate::Move(std::int64_t seconds) {
    const std::int64_t total = seconds_ + seconds;
    std::int64_t days = total / kri::kSecondsPerDay;
    std::int64_t rest = total % kri::kSecondsPerDay;
    // Division truncates toward zero: 10 seconds past midnight minus 20 gives days 0 and rest -10,
    // which becomes 86390 on the day before.
    if (rest < 0) {
        rest += kri::kSecondsPerDay;
        --days;
    }
    // As an unsigned value -1 is 2^32 - 1, and adding that modulo 2^32 steps one day back.
    dayNumber_ += std::uint32_t(std::uint64_t(days));
    seconds_ = std::int32_t(rest);
}

KRIDate& KRIDate::AddSeconds(std::uint32_t seconds) {
    Move(seconds);
    return *this;
}

KRIDate& KRIDate::SubtractSeconds(std::uint32_t seconds) {
    // Widened before the sign changes: negating the unsigned count would wrap into a long move
    // forward.
    Move(-std::int64_t(seconds));
    return *this;
}

KRIDate& KRIDate::AddMinutes(std::int32_t minutes) {
    Move(60 * std::int64_t(minutes));
    return *this;
}

KRIDate& KRIDate::SubtractMinutes(std::int32_t minutes) {
    Move(-60 * std::int64_t(minutes));
    return *this;
}

KRIDate& KRIDate::AddHours(std::int32_t hours) {
    Move(3600 * std::int64_t(hours));
    return *this;
}

KRIDate& KRIDate::SubtractHours(std::int32_t hours) {
    Move(-3600 * std::int64_t(hours));
    return *this;
}

KRIString KRIDate::Timestamp() const {
    const CalendarDate date = DateOf(dayNumber_);
    KRIString text = kri::RadixFormat(date.year, 10, 1);
    for (const std::uint8_t field : {date.month, date.day, Hour(), Minute(), Second()})
        text += kri::RadixFormat(field, 10, 2);
    return text;
}

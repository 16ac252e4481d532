#include "datetime/calendar.h"

namespace kri {

std::uint32_t DayNumberFromDate(std::uint8_t month, std::uint8_t day, std::uint16_t year) {
    // March-based years, so that a leap day ends its year.
    std::int64_t y = year;
    std::int64_t m = month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const std::int64_t a = y / 100;
    const std::int64_t b = 2 - a + a / 4;
    // The truncated products 365.25 * (y + 4716) and 30.6001 * (m + 1), in integers: no
    // month value brings the second within a ten-thousandth of a whole number.
    const std::int64_t yearDays = 36525 * (y + 4716) / 100;
    const std::int64_t monthDays = 306001 * (m + 1) / 10000;
    return std::uint32_t(day + b + yearDays + monthDays - 1525);
}

void DateFromDayNumber(std::uint32_t dayNumber, std::uint8_t& month, std::uint8_t& day,
                       std::uint16_t& year) {
    // Fliegel and Van Flandern, entered one day on since the day number is the Julian Day
    // Number minus one; unsigned arithmetic wraps for day numbers near the 32-bit limit.
    std::uint32_t l = dayNumber + 68570;
    const std::uint32_t k = 4 * l / 146097;
    l = l - (146097 * k + 3) / 4;
    const std::uint32_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::uint32_t j = 80 * l / 2447;
    day = std::uint8_t(l - 2447 * j / 80);
    const std::uint32_t t = j / 11;
    month = std::uint8_t(j + 2 - 12 * t);
    year = std::uint16_t(100 * (k - 49) + i + t);
}

std::uint8_t DayOfWeek(std::uint32_t dayNumber) { return std::uint8_t((dayNumber + 2) % 7 + 1); }

std::uint16_t DayOfYear(std::uint8_t month, std::uint8_t day, std::uint16_t year,
                        std::uint8_t* week) {
    std::uint32_t ordinal = day;
    for (unsigned m = 1; m < month; ++m) ordinal += DaysInMonth(std::uint8_t(m), year);
    if (week) *week = std::uint8_t((ordinal - 1) / 7 + 1);
    return std::uint16_t(ordinal);
}

std::uint8_t DaysInMonth(std::uint8_t month, std::uint16_t year) {
    static constexpr std::uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool IsLeapYear(std::uint16_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int32_t SecondsFromTime(std::uint8_t hour, std::uint8_t minute, std::uint8_t second) {
    return 3600 * hour + 60 * minute + second;
}

void TimeFromSeconds(std::int32_t seconds, std::uint8_t& hour, std::uint8_t& minute,
                     std::uint8_t& second) {
    hour = std::uint8_t(seconds / 3600);
    minute = std::uint8_t((seconds - 3600 * (seconds / 3600)) / 60);
    second = std::uint8_t(seconds % 60);
}

}  // namespace kri

// Calendar arithmetic on day numbers: a day number counts days on the astronomical Julian
// scale and is the Julian Day Number of the date minus one (1 January 2000 is 2451544,
// 1 January 1970 is 2440587). The Gregorian rule holds for every year, with no switch to
// the Julian calendar for early dates. Calendar values are small unsigned integers:
// month 1..12, day 1..31, a four-digit year, hour, minute and second.
//
// Inputs are not checked: a day past the end of its month counts on into the next, and
// any value gives a defined result (day numbers wrap modulo 2^32).
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include <cstdint>

namespace kri {

inline constexpr std::int32_t kSecondsPerDay = 86400;

std::uint32_t DayNumberFromDate(std::uint8_t month, std::uint8_t day, std::uint16_t year);
void DateFromDayNumber(std::uint32_t dayNumber, std::uint8_t& month, std::uint8_t& day,
                       std::uint16_t& year);

// 1 for Sunday through 7 for Saturday.
std::uint8_t DayOfWeek(std::uint32_t dayNumber);

// The ordinal day of the year, 1 for 1 January; when week is given it receives the week
// of the year, (day of year - 1) / 7 + 1, so 31 December of a leap year is in week 53.
std::uint16_t DayOfYear(std::uint8_t month, std::uint8_t day, std::uint16_t year,
                        std::uint8_t* week = nullptr);

// 28 to 31; 0 for a month outside 1..12.
std::uint8_t DaysInMonth(std::uint8_t month, std::uint16_t year);
bool IsLeapYear(std::uint16_t year);

std::int32_t SecondsFromTime(std::uint8_t hour, std::uint8_t minute, std::uint8_t second);
// REQUIRES for a time of day: 0 <= seconds < kSecondsPerDay.
void TimeFromSeconds(std::int32_t seconds, std::uint8_t& hour, std::uint8_t& minute,
                     std::uint8_t& second);

}  // namespace kri

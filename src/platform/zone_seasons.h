// Test support for summer time: two zones whose rules are written out in their TZ text
// (so no zone database is needed), the season each is in on a UTC date, and the zone of
// the two that is in summer time on a date, so that a test of the real clock in summer
// time holds all year.
//
// Thread rules: constants and pure functions.
#pragma once

namespace kri::platform {

// US Eastern: summer time from the second Sunday of March to the first Sunday of
// November. Australian Eastern: from the first Sunday of October to the first Sunday of
// April.
inline constexpr const char* kNorthernZone = "EST5EDT,M3.2.0,M11.1.0";
inline constexpr const char* kSouthernZone = "AEST-10AEDT,M10.1.0,M4.1.0/3";

enum class Season { kSummer, kWinter, kChanging };

// The season of each zone on a UTC date, with a margin of days around the changes that
// also covers the hours between UTC and the zone's own date.
inline Season NorthernSeason(int month, int day) {
    if ((month == 3 && day >= 16) || (month >= 4 && month <= 10)) return Season::kSummer;
    if (month == 12 || month <= 2 || (month == 3 && day <= 6) || (month == 11 && day >= 9))
        return Season::kWinter;
    return Season::kChanging;
}

inline Season SouthernSeason(int month, int day) {
    if (month >= 11 || month <= 2 || (month == 3 && day <= 30) || (month == 10 && day >= 9))
        return Season::kSummer;
    if ((month >= 5 && month <= 8) || (month == 4 && day >= 9) || (month == 9 && day <= 29))
        return Season::kWinter;
    return Season::kChanging;
}

// A zone in summer time on a UTC date, with its bias and offset text then.
struct SummerZone {
    const char* tz;
    int biasMinutes;
    const char* offsetText;
};

inline SummerZone SummerZoneOn(int month, int day) {
    if (NorthernSeason(month, day) == Season::kSummer) return {kNorthernZone, 240, "-0400"};
    return {kSouthernZone, -660, "+1100"};
}

}  // namespace kri::platform

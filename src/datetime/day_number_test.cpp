#include "datetime/day_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "datetime/frozen_server_clock.h"

namespace {

std::string TextOf(const KRIDecimal& d) {
    const KRIString text = d.ToText();
    return std::string(text.CStr(), text.Length());
}

TEST(KRIDayNumber, Table) {
    struct Case {
        const char* name;
        unsigned month, day, year, hour, minute, second;
        std::uint32_t dayNumber;
        const char* dayAndFraction;
    };
    const Case cases[] = {
        {"1 January 2000", 1, 1, 2000, 0, 0, 0, 2451544, "2451544"},
        {"31 December 1999", 12, 31, 1999, 0, 0, 0, 2451543, "2451543"},
        {"1 March 2000", 3, 1, 2000, 0, 0, 0, 2451604, "2451604"},
        {"29 February 2000", 2, 29, 2000, 0, 0, 0, 2451603, "2451603"},
        {"28 February 1900", 2, 28, 1900, 0, 0, 0, 2415078, "2415078"},
        {"1 March 1900", 3, 1, 1900, 0, 0, 0, 2415079, "2415079"},
        {"1 January 1970", 1, 1, 1970, 0, 0, 0, 2440587, "2440587"},
        {"noon", 1, 1, 2000, 12, 0, 0, 2451544, "2451544.5"},
        {"one second past midnight", 1, 1, 2000, 0, 0, 1, 2451544, "2451544.00001157"},
        {"last second of the day", 1, 1, 2000, 23, 59, 59, 2451544, "2451544.99998843"},
        {"30 February counts on to 2 March", 2, 30, 2001, 0, 0, 0, 2451970, "2451970"},
        {"hour 25 passes the day", 1, 1, 2000, 25, 0, 0, 2451544, "2451545.04166667"},
        {"day 40", 1, 40, 2001, 6, 0, 0, 2451949, "2451949.25"},
    };
    for (const Case& c : cases) {
        const KRIDayNumber d(std::uint8_t(c.month), std::uint8_t(c.day), std::uint16_t(c.year),
                             std::uint8_t(c.hour), std::uint8_t(c.minute), std::uint8_t(c.second));
        EXPECT_EQ(d.DayNumber(), c.dayNumber) << c.name;
        EXPECT_EQ(TextOf(d.DayAndFraction()), c.dayAndFraction) << c.name;
        EXPECT_EQ(d.DayAndFraction().Precision(), 38) << c.name;
        EXPECT_EQ(d.DayAndFraction().Scale(), 8) << c.name;
    }
}

TEST(KRIDayNumber, PresentMoment) {
    kri::FrozenServerClock clock(kri::LocalAt(2000, 1, 1, 18, 0, 0), 0);
    const KRIDayNumber now;
    EXPECT_EQ(now.DayNumber(), 2451544u);
    EXPECT_EQ(TextOf(now.DayAndFraction()), "2451544.75");
}

}  // namespace

// KRIDate: the module's moment in time, a calendar day held as a day number (calendar.h)
// and a time of day held as seconds since midnight, always in 0..86399: every move
// carries whole days into the day number. It is the local wall-clock time of the server,
// and it keeps the bias of the server's zone in effect when it was read (summer time
// included), so that a formatted date names the offset of the time it shows; time zones
// enter only when a date is formatted (date_format.h). A moved date keeps that bias, so
// its time and offset still name one true moment.
//
// Thread rules: a date is used by one thread at a time; "now" reads the platform clock,
// which any thread may. Intentionally copyable.
#pragma once

#include <cstdint>

#include "foundation/decimal.h"
#include "foundation/object.h"
#include "foundation/text_string.h"

class KRIDate : public KRIObject {
 public:
    // The current local date and time of the platform clock. A leap second (23:59:60)
    // is the first second of the next day.
    KRIDate();

    std::uint8_t Month() const;
    std::uint8_t Day() const;
    std::uint16_t Year() const;
    std::uint8_t Hour() const;
    std::uint8_t Minute() const;
    std::uint8_t Second() const;
    std::uint32_t DayNumber() const { return dayNumber_; }

    // Moves the date; each returns the date itself.
    KRIDate& AddSeconds(std::uint32_t seconds);
    KRIDate& SubtractSeconds(std::uint32_t seconds);
    KRIDate& AddMinutes(std::int32_t minutes);
    KRIDate& SubtractMinutes(std::int32_t minutes);
    KRIDate& AddHours(std::int32_t hours);
    KRIDate& SubtractHours(std::int32_t hours);

    // Year in decimal, then month, day, hour, minute and second in two digits each, with
    // no separators: "20010305070809".
    KRIString Timestamp() const;

    // The template with its tokens filled in (date_format.h). With useGivenOffset and an
    // offset that has a value, the date is first moved from the server's zone, at the
    // offset it had when read, into the zone of offset, in hours east of Greenwich;
    // otherwise it stays in the server's zone and shows that offset. The date itself does
    // not change.
    KRIString Format(const KRIString& pattern, bool useGivenOffset, const KRIDecimal& offset) const;

 private:
    void Move(std::int64_t seconds);

    std::uint32_t dayNumber_ = 0;
    std::int32_t seconds_ = 0;
    std::int32_t biasMinutes_ = 0;  // minutes west of UTC when read: UTC = local + bias
};

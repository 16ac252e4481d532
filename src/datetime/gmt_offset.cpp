#include "datetime/gmt_offset.h"

#include <charconv>

#include "foundation/text_utilities.h"

namespace kri {

namespace {

// An offset split as its text shows it: sign, hours digits and whole minutes.
struct SplitOffset {
    bool west = false;
    KRIString hours;
    std::uint32_t minutes = 0;
};

// The whole minutes of a fraction of an hour given by its digits after the point. The
// number is read with room for 98 fraction digits, and 60 times it needs no rounding.
std::uint32_t FractionMinutes(const KRIString& digits) {
    KRIDecimal fraction(100, 98, "0." + digits);
    fraction *= KRIDecimal(std::int32_t(60));
    return std::uint32_t(fraction.ToInteger());
}

SplitOffset Split(const KRIDecimal& offset) {
    SplitOffset split;
    split.hours = offset.ToText();
    std::uint32_t point;
    if (split.hours.Find('.', 0, UINT32_MAX, 0, point)) {
        split.minutes = FractionMinutes(split.hours.Substring(point + 1));
        split.hours = split.hours.Substring(0, point);
    }
    if (split.hours.StartsWith("-")) {
        split.west = true;
        split.hours.RemoveFirst(1);
    }
    return split;
}

KRIString Compose(const SplitOffset& split) {
    KRIString text(split.west ? '-' : '+');
    if (split.hours.Length() < 2) text.Append("00", 2 - split.hours.Length());
    text += split.hours;
    text += RadixFormat(split.minutes, 10, 2);
    if (text == "+0000" || text == "-0000") return KRIString("GMT");
    return text;
}

}  // namespace

KRIString GmtOffsetText(const KRIDecimal& offset) {
    if (offset.IsEmpty()) return KRIString();
    return Compose(Split(offset));
}

KRIString GmtOffsetTextFromMinutes(std::int64_t minutesEast) {
    const std::uint64_t magnitude =
        minutesEast < 0 ? 0u - std::uint64_t(minutesEast) : std::uint64_t(minutesEast);
    char hours[20];
    const char* end = std::to_chars(hours, hours + sizeof(hours), magnitude / 60).ptr;
    SplitOffset split;
    split.west = minutesEast < 0;
    split.hours = KRIString(hours, std::uint32_t(end - hours));
    split.minutes = std::uint32_t(magnitude % 60);
    return Compose(split);
}

std::int64_t GmtOffsetMinutes(const KRIDecimal& offset) {
    if (offset.IsEmpty()) return 0;
    const SplitOffset split = Split(offset);
    const std::int64_t minutes = 60 * std::int64_t(ParseInteger(split.hours, 10)) + split.minutes;
    return split.west ? -minutes : minutes;
}

}  // namespace kri

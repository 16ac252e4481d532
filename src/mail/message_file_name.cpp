#include "mail/message_file_name.h"

#include "foundation/day_number.h"

namespace kri {
namespace {

constexpr std::int32_t kPrecision = 25;
constexpr std::int32_t kScale = 10;
constexpr char kStep[] = "0.0000007";

}  // namespace

MessageFileName::MessageFileName() : MessageFileName(KRIDayNumber().DayAndFraction()) {}

MessageFileName::MessageFileName(const KRIDecimal& dayAndFraction)
    : value_(kPrecision, kScale, dayAndFraction.ToText()) {
    Build();
}

void MessageFileName::Next() {
    value_ += KRIDecimal(kPrecision, kScale, kStep);
    Build();
}

void MessageFileName::Build() {
    KRIString digits = value_.ToText();
    digits.ReplaceAll(".", "");
    digits.TrimLeadingSet(" \t\r\n");
    digits.TrimTrailingSet(" \t\r\n");
    text_ = KRIString("msg") + digits;
    if (text_.Length() > kMaxLength) text_ = text_.Substring(0, kMaxLength);
}

}  // namespace kri

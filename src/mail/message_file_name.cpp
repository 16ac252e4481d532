/*
 * Derives every name from a decimal day number: the constructor and Next change the value, and
 * Build then makes the text anew from it. Stepping the number instead of the text lets carries run
 * through the digits and keeps the cut to the greatest length from adding up. The free functions
 * build and check names on the same prefix.
 */
#include "mail/message_file_name.h"

#include "datetime/day_number.h"
#include "foundation/text_utilities.h"

namespace kri {
namespace {

constexpr std::int32_t kPrecision = 25;
constexpr std::int32_t kScale = 10;
constexpr char kStep[] = "0.0000007";
// With the prefix of 3 and the 5 random digits this makes 25 characters,
// MessageFileName::kMaxLength.
constexpr std::uint32_t kStoredDigits = 17;
// The most digits of a message id the failed-mail log keeps.
constexpr std::uint32_t kMaxIdDigits = 25;
constexpr std::uint32_t kRandomDigits = 5;
// Ten to the power of kRandomDigits; the two change together, or the random part no longer fits
// its width.
constexpr std::uint32_t kRandomRange = 100000;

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
    text_ = KRIString(kMessageFilePrefix) + digits;
    // Leaves 22 digits after the prefix, and cuts the last places of the fraction first.
    if (text_.Length() > kMaxLength) text_ = text_.Substring(0, kMaxLength);
}

KRIString StoredMessageName(const KRIString& messageId) {
    return KRIString(kMessageFilePrefix) + messageId;
}

bool IsStoredMessageName(const KRIString& name) {
    constexpr std::uint32_t kPrefix = kMessageFilePrefixLength;
    if (!name.StartsWith(kMessageFilePrefix) || name.Length() <= kPrefix ||
        name.Length() > kPrefix + kMaxIdDigits)
        return false;
    // Admitting digits alone also keeps out dots, separators and NUL bytes.
    for (std::uint32_t i = kPrefix; i < name.Length(); ++i)
        if (name.CharAt(i) < '0' || name.CharAt(i) > '9') return false;
    return true;
}

KRIString UnstoredMessageName(const MessageFileName& moment, std::uint32_t random) {
    constexpr std::uint32_t kStoredLength = kMessageFilePrefixLength + kStoredDigits;
    // The cut serves long moments, the loop short ones: 2451544 has 7 digits and gets ten zeros.
    // The random part then starts at the same place in every name.
    KRIString name = moment.Text().Substring(0, kStoredLength);
    while (name.Length() < kStoredLength) name += '0';
    return name + RadixFormat(random % kRandomRange, 10, kRandomDigits);
}

}  // namespace kri

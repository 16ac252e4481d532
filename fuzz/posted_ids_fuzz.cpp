// libFuzzer target for the posted ids of the administration screens and the status
// reports (tags/posted_ids.h). The whole input is one posted value. Checked against rules
// written out here afresh:
//   - a value is a message id exactly when it is 1 to 25 ASCII decimal digits, and its
//     number then reads back as those digits without their leading zeros;
//   - a value is a record number exactly when it is one or more ASCII decimal digits
//     whose value fits 32 bits, and then the number is that value; a refused value
//     leaves the record number as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tags/posted_ids.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string WithoutLeadingZeros(std::string_view digits) {
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

// The value of the digits when it fits 32 bits.
bool Fits32Bits(std::string_view digits, std::uint32_t& value) {
    std::string significant = WithoutLeadingZeros(digits);
    const std::string largest = "4294967295";
    if (significant.size() > largest.size() ||
        (significant.size() == largest.size() && significant > largest))
        return false;
    value = static_cast<std::uint32_t>(std::stoull(significant));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const KRIString text(value.data(), std::uint32_t(value.size()));
    const bool digits = AllDigits(value);

    const bool messageId = kri::IsMessageId(text);
    Require(messageId == (digits && value.size() <= kri::kMaxMessageIdDigits));
    if (messageId) {
        const KRIString number = kri::MessageIdNumber(text).ToText();
        Require(std::string(number.CStr(), number.Length()) == WithoutLeadingZeros(value));
    }

    constexpr kri::RecordNumber kUntouched = 0xA5A5A5A5u;
    kri::RecordNumber record = kUntouched;
    std::uint32_t expected = 0;
    const bool accepted = kri::ParseRecordNumber(text, record);
    Require(accepted == (digits && Fits32Bits(value, expected)));
    Require(accepted ? record == expected : record == kUntouched);
    return 0;
}

/*
 * Accepts posted text only if every character is a decimal digit, then turns it into a message id
 * or a record number; empty text fails both.
 */
#include "tags/posted_ids.h"

namespace kri {
namespace {

bool AllDigits(const KRIString& text) {
    if (text.IsEmpty()) return false;
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        const char c = text.CharAt(i);
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool IsMessageId(const KRIString& text) {
    return text.Length() <= kMaxMessageIdDigits && AllDigits(text);
}

KRIDecimal MessageIdNumber(const KRIString& digits) {
    return KRIDecimal(kMaxMessageIdDigits, 0, digits);
}

bool ParseRecordNumber(const KRIString& text, RecordNumber& record) {
    if (!AllDigits(text)) return false;
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        value = value * 10 + std::uint64_t(text.CharAt(i) - '0');
        // Checked after each digit, so value cannot wrap: "4294967296" fails at its tenth digit,
        // with record untouched.
        if (value > UINT32_MAX) return false;
    }
    record = RecordNumber(value);
    return true;
}

}  // namespace kri

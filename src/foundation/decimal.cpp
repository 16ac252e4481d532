#include "foundation/decimal.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "foundation/decimal_encoding.h"
#include "foundation/decimal_limbs.h"
#include "foundation/decimal_text.h"
#include "foundation/text_utilities.h"

using kri::decimal::Limbs;

namespace {

// What a division by zero reads: fifty nines.
constexpr char kFiftyNines[] = "99999999999999999999999999999999999999999999999999";
static_assert(sizeof(kFiftyNines) == 51);

// The text a real becomes: fixed point with six fraction digits, as "%Lf" prints it in
// the C locale, whatever locale the host process set.
KRIString RealText(double value) {
    char text[512];
    const auto result =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return KRIString();
    return KRIString(text, std::uint32_t(result.ptr - text));
}

}  // namespace

KRIDecimal::KRIDecimal() = default;

KRIDecimal::KRIDecimal(std::int32_t precision, std::int32_t scale) : precision_(0), scale_(0) {
    SetPrecisionAndScale(precision, scale);
}

KRIDecimal::KRIDecimal(std::int32_t precision, std::int32_t scale, const KRIString& text)
    : KRIDecimal(precision, scale) {
    *this = text;
}

KRIDecimal::KRIDecimal(std::int32_t value) { *this = value; }

KRIDecimal::KRIDecimal(std::uint32_t value) { *this = value; }

KRIDecimal::KRIDecimal(double value) { *this = value; }

KRIDecimal::KRIDecimal(const KRIString& text) { *this = text; }

KRIDecimal::KRIDecimal(const char* text) {
    AssignText(text, text ? std::uint32_t(std::strlen(text)) : 0);
}

KRIDecimal& KRIDecimal::operator=(std::int32_t value) {
    return *this = kri::RadixFormatSigned(value, 10, 1);
}

KRIDecimal& KRIDecimal::operator=(std::uint32_t value) {
    return *this = kri::RadixFormat(value, 10, 1);
}

KRIDecimal& KRIDecimal::operator=(double value) { return *this = RealText(value); }

KRIDecimal& KRIDecimal::operator=(const KRIString& text) {
    AssignText(text.CStr(), text.Length());
    return *this;
}

void KRIDecimal::SetPrecisionAndScale(std::int32_t precision, std::int32_t scale) {
    if (precision == -1) precision = precision_;
    if (scale == -1) scale = scale_;
    const bool valid = precision >= 1 && precision <= kri::decimal::kMaxPrecision && scale >= 0 &&
                       scale <= precision;
    precision_ = valid ? precision : 0;
    scale_ = valid ? scale : 0;
}

void KRIDecimal::AssignText(const char* text, std::uint32_t length) {
    char encoding[kri::decimal::kMaxEncodingBytes];
    const std::uint32_t n = kri::decimal::ParseText(text, length, precision_, scale_, encoding);
    if (n == 0) {
        SetEmpty();
    } else {
        Store(encoding, n);
    }
}

void KRIDecimal::Store(const char* bytes, std::uint32_t length) {
    // Writing in place reuses the value's block when it is not shared.
    char* p = value_.GetBuffer(length);
    std::memcpy(p, bytes, length);
    value_.ReleaseBuffer(std::int32_t(length));
}

void KRIDecimal::StoreMagnitude(const Limbs& magnitude, bool negative) {
    char encoding[kri::decimal::kMaxEncodingBytes];
    Store(encoding, kri::decimal::Pack(magnitude, negative, encoding));
}

void KRIDecimal::SetZero() { Store(&kri::decimal::kZero, 1); }

bool KRIDecimal::RoundResult(Limbs& magnitude) {
    if (kri::decimal::RoundToScale(magnitude, scale_) &&
        kri::decimal::LeadingPower(magnitude) >= IntegerDigits()) {
        SetEmpty();
        return false;
    }
    return true;
}

KRIDecimal& KRIDecimal::operator+=(const KRIDecimal& other) {
    Accumulate(other, false);
    return *this;
}

KRIDecimal& KRIDecimal::operator-=(const KRIDecimal& other) {
    Accumulate(other, true);
    return *this;
}

void KRIDecimal::Accumulate(const KRIDecimal& other, bool subtract) {
    using namespace kri::decimal;
    if (other.IsZero()) return;
    if (IsZero()) {
        *this = other;
        if (subtract) {
            char encoding[kMaxEncodingBytes];
            Store(encoding, Negate(value_, encoding));
        }
        return;
    }
    Limbs a, b, result;
    Unpack(value_, a);
    Unpack(other.value_, b);
    const bool aNegative = IsNegative(value_);
    const bool bNegative = IsNegative(other.value_) != subtract;
    bool negative = aNegative;
    if (aNegative == bNegative) {
        AddMagnitudes(a, b, result);
        if (LeadingPower(result) >= IntegerDigits()) return SetEmpty();
    } else {
        const int order = CompareMagnitudes(a, b);
        if (order == 0) return SetZero();
        if (order > 0) {
            SubtractMagnitudes(a, b, result);
        } else {
            // A difference may take one integer digit more than a sum, unless the larger
            // operand's leading digit lies too far above the other's.
            if (LeadingPower(b) - LeadingPower(a) > IntegerDigits() + 1) return SetEmpty();
            SubtractMagnitudes(b, a, result);
            negative = bNegative;
        }
        if (LeadingPower(result) > IntegerDigits()) return SetEmpty();
    }
    if (scale_ < other.scale_ && !RoundResult(result)) return;
    StoreMagnitude(result, negative);
}

KRIDecimal& KRIDecimal::operator*=(const KRIDecimal& other) {
    using namespace kri::decimal;
    if (IsZero()) return *this;
    if (other.IsEmpty()) {
        SetEmpty();
        return *this;
    }
    if (other.IsZero()) {
        SetZero();
        return *this;
    }
    Limbs a, b, product;
    Unpack(value_, a);
    Unpack(other.value_, b);
    MultiplyMagnitudes(a, b, product);
    if (LeadingPower(product) >= IntegerDigits()) {
        SetEmpty();
        return *this;
    }
    if (RoundResult(product))
        StoreMagnitude(product, IsNegative(value_) != IsNegative(other.value_));
    return *this;
}

KRIDecimal& KRIDecimal::operator/=(const KRIDecimal& other) {
    using namespace kri::decimal;
    if (IsZero()) return *this;
    if (other.IsZero()) {
        AssignText(kFiftyNines, sizeof(kFiftyNines) - 1);
        return *this;
    }
    const KRIString& a = value_;
    const KRIString& b = other.value_;
    const std::int32_t shift = Exponent(a) - Exponent(b);
    if (shift >= IntegerDigits()) {
        SetEmpty();
        return *this;
    }
    // Both mantissas as integers of one width, so their leading digits line up and the
    // first quotient digit is that of the power shift.
    const std::int32_t width = std::int32_t(std::max(PairCount(a), PairCount(b)));
    Limbs dividend, divisor, quotient;
    UnpackMantissa(a, width, dividend);
    UnpackMantissa(b, width, divisor);
    // One digit beyond the scale decides the rounding.
    LongDivide(dividend, divisor, shift, -scale_ - 1, quotient);
    if (RoundResult(quotient)) StoreMagnitude(quotient, IsNegative(a) != IsNegative(b));
    return *this;
}

int KRIDecimal::Compare(const KRIDecimal& other) const {
    const char* a = value_.CStr();
    const char* b = other.value_.CStr();
    for (;; ++a, ++b) {
        const std::int8_t x = static_cast<std::int8_t>(*a);
        const std::int8_t y = static_cast<std::int8_t>(*b);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

bool KRIDecimal::operator<(std::int32_t value) const { return *this < KRIDecimal(value); }

bool KRIDecimal::operator<=(std::int32_t value) const { return *this <= KRIDecimal(value); }

bool KRIDecimal::IsZero() const {
    return value_.IsEmpty() || value_.CharAt(0) == kri::decimal::kZero;
}

KRIString KRIDecimal::ToText() const { return kri::decimal::FormatText(value_.CStr()); }

std::int32_t KRIDecimal::ToInteger() const {
    const KRIString text = ToText();
    return kri::ParseInteger(text.IsEmpty() ? KRIString("0") : text, 10);
}

KRIDecimal operator+(const KRIDecimal& left, const KRIDecimal& right) {
    KRIDecimal result(left);
    result += right;
    return result;
}

KRIDecimal operator*(const KRIDecimal& left, const KRIDecimal& right) {
    KRIDecimal result(left);
    result *= right;
    return result;
}

KRIDecimal operator/(const KRIDecimal& left, const KRIDecimal& right) {
    KRIDecimal result(left);
    result /= right;
    return result;
}

KRIDecimal operator*(const KRIDecimal& left, std::int32_t right) {
    return left * KRIDecimal(right);
}

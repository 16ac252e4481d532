// KRIDecimal: the module's one numeric type, an exact decimal number with a per-value
// precision P (digit positions, integer and fraction together, 1 to 100) and scale S
// (fraction digits kept, 0 to P), so at most P - S integer digits. Every number the module
// reads from text or writes as text passes through it, and machine numbers become text
// and back by way of it.
//
// The value is a byte string (decimal_encoding.h) with one encoding per number, so equal
// numbers have equal bytes and a byte comparison orders them. A failed conversion or
// operation never throws: it leaves the number empty (no value; overflow, a misplaced
// sign, an invalid character) or zero (a second decimal point). Results are rounded half
// away from zero to the scale of the number that receives them; see each operation for
// when. Division by zero gives fifty nines when P - S is 50 or more, otherwise empty.
//
// Thread rules: a number is used by one thread at a time. Intentionally copyable: a copy
// takes the precision, the scale and the value.
#pragma once

#include <cstdint>

#include "foundation/object.h"
#include "foundation/text_string.h"

namespace kri::decimal {
struct Limbs;
}

class KRIDecimal : public KRIObject {
 public:
    static constexpr std::int32_t kDefaultPrecision = 38;
    static constexpr std::int32_t kDefaultScale = 8;

    // Empty, with the default precision and scale.
    KRIDecimal();
    // Empty. A precision outside 1..100 or a scale outside 0..precision sets both to 0
    // (no integer digit then fits); -1 for either stands for 0.
    KRIDecimal(std::int32_t precision, std::int32_t scale);
    // As above, then the text is read.
    KRIDecimal(std::int32_t precision, std::int32_t scale, const KRIString& text);
    // The default precision and scale, then the value.
    explicit KRIDecimal(std::int32_t value);
    explicit KRIDecimal(std::uint32_t value);
    // The real as printed with six fraction digits (%Lf in the C locale).
    explicit KRIDecimal(double value);
    explicit KRIDecimal(const KRIString& text);
    explicit KRIDecimal(const char* text);

    // Converts under this number's own precision and scale, which stay.
    KRIDecimal& operator=(std::int32_t value);
    KRIDecimal& operator=(std::uint32_t value);
    KRIDecimal& operator=(double value);
    KRIDecimal& operator=(const KRIString& text);

    // Adding to or subtracting from a zero or empty number copies the other one, its
    // precision and scale too (negated for subtraction). Otherwise the sum is exact and is
    // rounded only when the other number has the larger scale.
    KRIDecimal& operator+=(const KRIDecimal& other);
    KRIDecimal& operator-=(const KRIDecimal& other);
    // Exact product rounded to the scale. A zero or empty number stays as it is.
    KRIDecimal& operator*=(const KRIDecimal& other);
    // Quotient rounded to the scale. A zero or empty number stays as it is.
    KRIDecimal& operator/=(const KRIDecimal& other);

    // -1, 0 or 1. An empty number is below every number and equal to another empty one.
    int Compare(const KRIDecimal& other) const;
    bool operator==(const KRIDecimal& other) const { return Compare(other) == 0; }
    bool operator<(const KRIDecimal& other) const { return Compare(other) < 0; }
    bool operator>(const KRIDecimal& other) const { return Compare(other) > 0; }
    bool operator<=(const KRIDecimal& other) const { return Compare(other) <= 0; }
    // Against the integer as a number of the default precision and scale.
    bool operator<(std::int32_t value) const;
    bool operator<=(std::int32_t value) const;

    // True for zero and for an empty number.
    bool IsZero() const;
    bool IsEmpty() const { return value_.IsEmpty(); }
    std::int32_t Precision() const { return precision_; }
    std::int32_t Scale() const { return scale_; }

    // Plain decimal text ("-12.5", "0", "1000"); the empty text for an empty number.
    KRIString ToText() const;
    // Truncated toward zero, wrapping modulo 2^32 as the integer reader does; 0 when empty.
    std::int32_t ToInteger() const;

 private:
    void SetPrecisionAndScale(std::int32_t precision, std::int32_t scale);
    void AssignText(const char* text, std::uint32_t length);
    void Store(const char* bytes, std::uint32_t length);
    void StoreMagnitude(const kri::decimal::Limbs& magnitude, bool negative);
    void SetEmpty() { value_.Clear(); }
    void SetZero();
    // Rounds a result to the scale; false, and the number empty, when that overflows.
    bool RoundResult(kri::decimal::Limbs& magnitude);
    void Accumulate(const KRIDecimal& other, bool subtract);
    std::int32_t IntegerDigits() const { return precision_ - scale_; }

    KRIString value_;
    std::int32_t precision_ = kDefaultPrecision;
    std::int32_t scale_ = kDefaultScale;
};

KRIDecimal operator+(const KRIDecimal& left, const KRIDecimal& right);
KRIDecimal operator*(const KRIDecimal& left, const KRIDecimal& right);
KRIDecimal operator/(const KRIDecimal& left, const KRIDecimal& right);
// The integer as a number of the default precision and scale.
KRIDecimal operator*(const KRIDecimal& left, std::int32_t right);

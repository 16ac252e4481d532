// The form in which KRIDecimal does its arithmetic: a magnitude in base-100 limbs aligned
// to the decimal point, least significant limb first,
//
//     value = sum over i < count of limb[i] * 100^(low + i),   each limb 0..99,
//
// so the limb of index k (k = low + i) holds the digits of the powers 10^(2k+1) and 10^(2k).
// A count of 0 is the magnitude zero. Results are trimmed: no zero limb at either end.
//
// Capacity: a value never has more than kMaxValueDigits digits (P + 1 from parsing, one
// more from a subtraction, whose result may carry P - S + 1 integer digits), and its digits
// lie between the powers -(kMaxScale + 1) and kMaxPrecision. A sum of two values spans at
// most 203 powers (with its carry), a product at most 2 * 52 limbs, a division remainder
// 52 limbs: kMaxLimbs holds all of them.
//
// Thread rules: plain values and pure functions; safe from any thread.
#pragma once

#include <cstdint>

namespace kri::decimal {

inline constexpr std::int32_t kMaxPrecision = 100;
inline constexpr std::int32_t kMaxScale = kMaxPrecision;
inline constexpr std::int32_t kMaxValueDigits = kMaxPrecision + 2;
inline constexpr std::int32_t kMaxLimbs = 112;
static_assert(kMaxLimbs >= 2 * (kMaxValueDigits / 2 + 1) + 2);
static_assert(2 * kMaxLimbs >= kMaxPrecision + kMaxScale + 4);

struct Limbs {
    std::int32_t low = 0;
    std::int32_t count = 0;
    std::uint8_t limb[kMaxLimbs];

    bool IsZero() const { return count == 0; }
    // Index of the most significant limb. REQUIRES: !IsZero().
    std::int32_t Top() const { return low + count - 1; }
    // The limb of index k, 0 outside the stored ones.
    std::uint8_t At(std::int32_t k) const {
        return std::uint32_t(k - low) < std::uint32_t(count) ? limb[k - low] : 0;
    }
};

// Power of ten of the leading digit. REQUIRES: trimmed and non-zero.
std::int32_t LeadingPower(const Limbs& m);

// Drops the zero limbs at both ends.
void Trim(Limbs& m);

// -1, 0 or 1 as a is below, equal to or above b. Works on untrimmed magnitudes too.
int CompareMagnitudes(const Limbs& a, const Limbs& b);

// Exact sum, difference and product, trimmed. The result must not be an operand.
void AddMagnitudes(const Limbs& a, const Limbs& b, Limbs& sum);
// REQUIRES: a >= b.
void SubtractMagnitudes(const Limbs& a, const Limbs& b, Limbs& difference);
void MultiplyMagnitudes(const Limbs& a, const Limbs& b, Limbs& product);

// Keeps the digits down to the power 10^-scale; when the first dropped digit is 5 or
// more, the last kept one rises by one with carry (half away from zero). Returns true
// when that carry raised the leading power.
bool RoundToScale(Limbs& m, std::int32_t scale);

// The quotient digits of dividend / divisor for the powers first down to last, truncated.
// Both operands are integers (low 0) whose leading digits sit at the same position, so
// the digit for the power first is the integer quotient dividend / divisor, 0 to 9.
// Stops early once the remainder is zero; gives zero when first < last.
void LongDivide(const Limbs& dividend, const Limbs& divisor, std::int32_t first,
                std::int32_t last, Limbs& quotient);

}  // namespace kri::decimal

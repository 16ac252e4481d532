// The byte layout of a KRIDecimal value, a zero-terminated byte string in which no other
// byte is zero:
//
//   byte 0    sign: 'p' positive, 'n' negative, 'o' zero ("o" is the whole of zero)
//   byte 1    exponent E, the power of ten of the leading digit, stored as E + 10 when
//             E >= 0 and as E - 10 when E < 0, negated for a negative number
//   byte 2..  the significant digits in pairs from the leading digit on, pair (d1, d2)
//             stored as 10 * d1 + d2 + 10 (10..109), negated for a negative number; an
//             odd last digit d is the pair (d, 0); no trailing pair "00" is stored
//
// The leading digit is never 0, so each number has one encoding whatever its precision
// and scale, and comparing encodings byte by byte as signed 8-bit values, terminator
// included, orders them numerically (5 is 'p' 10 60; 1234.5 is 'p' 13 22 44 60; -0.05 is
// 'n' 12 -60). The empty text, no value, sorts below every number.
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/decimal_limbs.h"
#include "foundation/text_string.h"

namespace kri::decimal {

inline constexpr char kPositive = 'p';
inline constexpr char kNegative = 'n';
inline constexpr char kZero = 'o';
inline constexpr std::int32_t kMaxPairs = (kMaxValueDigits + 1) / 2;
// Sign, exponent, pairs and the terminator.
inline constexpr std::uint32_t kMaxEncodingBytes = 2 + kMaxPairs + 1;

// The pair, its two digits and ten times its low digit for every byte a pair may be stored
// as, whatever its sign; indexed by the byte read as unsigned.
struct PairDigitTable {
    std::uint8_t pair[256], high[256], low[256], lowTens[256];
};
constexpr PairDigitTable MakePairDigitTable() {
    PairDigitTable t{};
    for (int value = 0; value < 100; ++value) {
        for (const int stored : {value + 10, -(value + 10)}) {
            const std::uint8_t index = std::uint8_t(stored);
            t.pair[index] = std::uint8_t(value);
            t.high[index] = std::uint8_t(value / 10);
            t.low[index] = std::uint8_t(value % 10);
            t.lowTens[index] = std::uint8_t(value % 10 * 10);
        }
    }
    return t;
}
inline constexpr PairDigitTable kPairDigits = MakePairDigitTable();

// The stored byte of a pair, and back.
inline char PairByte(unsigned pair, bool negative) {
    const int b = int(pair) + 10;
    return char(negative ? -b : b);
}
inline unsigned PairValue(char byte) { return kPairDigits.pair[std::uint8_t(byte)]; }
inline unsigned HighDigit(char byte) { return kPairDigits.high[std::uint8_t(byte)]; }
inline unsigned LowDigit(char byte) { return kPairDigits.low[std::uint8_t(byte)]; }
inline unsigned LowDigitTens(char byte) { return kPairDigits.lowTens[std::uint8_t(byte)]; }

// The stored byte of an exponent.
char ExponentByte(std::int32_t exponent, bool negative);

// Accessors of a stored value. REQUIRES: a number other than zero.
inline bool IsNegative(const KRIString& value) { return value.CharAt(0) == kNegative; }
std::int32_t Exponent(const KRIString& value);
// The number of pair bytes.
inline std::uint32_t PairCount(const KRIString& value) { return value.Length() - 2; }

// The magnitude of a number other than zero.
void Unpack(const KRIString& value, Limbs& magnitude);

// The digits of a number other than zero as an integer of width limbs, its pairs from the
// top limb down (low 0). REQUIRES: width >= PairCount(value).
void UnpackMantissa(const KRIString& value, std::int32_t width, Limbs& mantissa);

// Writes the encoding of a signed magnitude (zero when it has no limbs) without the
// terminator and returns its length. REQUIRES: out holds kMaxEncodingBytes.
std::uint32_t Pack(const Limbs& magnitude, bool negative, char* out);

// Writes the encoding of the opposite number and returns its length.
std::uint32_t Negate(const KRIString& value, char* out);

}  // namespace kri::decimal

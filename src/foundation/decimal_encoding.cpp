#include "foundation/decimal_encoding.h"

#include <cstring>

namespace kri::decimal {

char ExponentByte(std::int32_t exponent, bool negative) {
    const int b = exponent >= 0 ? exponent + 10 : exponent - 10;
    return char(negative ? -b : b);
}

std::int32_t Exponent(const KRIString& value) {
    int b = static_cast<std::int8_t>(value.CharAt(1));
    if (IsNegative(value)) b = -b;
    return b >= 10 ? b - 10 : b + 10;
}

void Unpack(const KRIString& value, Limbs& magnitude) {
    const std::int32_t exponent = Exponent(value);
    const char* pairs = value.CStr() + 2;
    const std::int32_t n = std::int32_t(PairCount(value));
    if (exponent & 1) {
        // The pairs already sit on limb boundaries.
        magnitude.count = n;
        magnitude.low = ((exponent - 1) >> 1) - n + 1;
        for (std::int32_t j = 0; j < n; ++j)
            magnitude.limb[n - 1 - j] = std::uint8_t(PairValue(pairs[j]));
        return;
    }
    // The leading digit is the low digit of the top limb: each limb takes the second digit
    // of one pair and the first of the next. A zero lowest limb is left out.
    const bool zeroBottom = LowDigit(pairs[n - 1]) == 0;
    magnitude.count = n + 1 - (zeroBottom ? 1 : 0);
    magnitude.low = (exponent >> 1) - n + (zeroBottom ? 1 : 0);
    std::uint8_t* limb = magnitude.limb + magnitude.count - 1;
    *limb = std::uint8_t(HighDigit(pairs[0]));
    for (std::int32_t j = 0; j + 1 < n; ++j)
        *--limb = std::uint8_t(LowDigitTens(pairs[j]) + HighDigit(pairs[j + 1]));
    if (!zeroBottom) *--limb = std::uint8_t(LowDigitTens(pairs[n - 1]));
}

void UnpackMantissa(const KRIString& value, std::int32_t width, Limbs& mantissa) {
    const char* pairs = value.CStr() + 2;
    const std::int32_t n = std::int32_t(PairCount(value));
    mantissa.low = 0;
    mantissa.count = width;
    std::memset(mantissa.limb, 0, std::size_t(width - n));
    for (std::int32_t j = 0; j < n; ++j)
        mantissa.limb[width - 1 - j] = std::uint8_t(PairValue(pairs[j]));
}

std::uint32_t Pack(const Limbs& magnitude, bool negative, char* out) {
    if (magnitude.IsZero()) {
        out[0] = kZero;
        return 1;
    }
    const std::int32_t exponent = LeadingPower(magnitude);
    out[0] = negative ? kNegative : kPositive;
    out[1] = ExponentByte(exponent, negative);
    char* p = out + 2;
    if (exponent & 1) {
        for (std::int32_t i = magnitude.count - 1; i >= 0; --i)
            *p++ = PairByte(magnitude.limb[i], negative);
        return std::uint32_t(p - out);
    }
    // Pairs straddle limb boundaries: the low digit of one limb, the high of the next.
    unsigned pair = 0;
    for (std::int32_t i = magnitude.count - 1; i >= 0; --i) {
        const unsigned next = i > 0 ? magnitude.limb[i - 1] / 10u : 0u;
        pair = magnitude.limb[i] % 10u * 10u + next;
        *p++ = PairByte(pair, negative);
    }
    if (pair == 0) --p;  // the lowest limb's low digit was 0: no trailing "00"
    return std::uint32_t(p - out);
}

std::uint32_t Negate(const KRIString& value, char* out) {
    const std::uint32_t n = value.Length();
    const char* bytes = value.CStr();
    out[0] = bytes[0] == kPositive ? kNegative : bytes[0] == kNegative ? kPositive : bytes[0];
    for (std::uint32_t i = 1; i < n; ++i) out[i] = char(-static_cast<std::int8_t>(bytes[i]));
    return n;
}

}  // namespace kri::decimal

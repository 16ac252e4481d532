#include "foundation/decimal_limbs.h"

#include <algorithm>
#include <cstring>

namespace kri::decimal {

namespace {

// Removes the n lowest limbs (all of them when n >= count).
void DropLowLimbs(Limbs& m, std::int32_t n) {
    if (n <= 0) return;
    if (n >= m.count) {
        m.low += n;
        m.count = 0;
        return;
    }
    std::memmove(m.limb, m.limb + n, std::size_t(m.count - n));
    m.low += n;
    m.count -= n;
}

// Adds one unit of the power 10^power, which lies at or above the lowest stored limb.
void AddUnit(Limbs& m, std::int32_t power) {
    const std::int32_t k = power >> 1;
    unsigned carry = (power & 1) ? 10 : 1;
    if (m.IsZero()) {
        m.low = k;
        m.count = 1;
        m.limb[0] = std::uint8_t(carry);
        return;
    }
    for (std::int32_t i = k - m.low; carry != 0; ++i) {
        if (i == m.count) m.limb[m.count++] = 0;
        const unsigned t = m.limb[i] + carry;
        m.limb[i] = std::uint8_t(t % 100);
        carry = t / 100;
    }
}

}  // namespace

std::int32_t LeadingPower(const Limbs& m) {
    return 2 * m.Top() + (m.limb[m.count - 1] >= 10 ? 1 : 0);
}

void Trim(Limbs& m) {
    while (m.count > 0 && m.limb[m.count - 1] == 0) --m.count;
    std::int32_t zeros = 0;
    while (zeros < m.count && m.limb[zeros] == 0) ++zeros;
    DropLowLimbs(m, zeros);
}

int CompareMagnitudes(const Limbs& a, const Limbs& b) {
    const std::int32_t top = std::max(a.Top(), b.Top());
    const std::int32_t low = std::min(a.low, b.low);
    for (std::int32_t k = top; k >= low; --k) {
        const std::uint8_t x = a.At(k);
        const std::uint8_t y = b.At(k);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void AddMagnitudes(const Limbs& a, const Limbs& b, Limbs& sum) {
    sum.low = std::min(a.low, b.low);
    const std::int32_t top = std::max(a.Top(), b.Top());
    sum.count = top - sum.low + 1;
    unsigned carry = 0;
    for (std::int32_t i = 0; i < sum.count; ++i) {
        const std::int32_t k = sum.low + i;
        const unsigned t = unsigned(a.At(k)) + b.At(k) + carry;
        carry = t >= 100;
        sum.limb[i] = std::uint8_t(carry ? t - 100 : t);
    }
    if (carry) sum.limb[sum.count++] = 1;
    Trim(sum);
}

void SubtractMagnitudes(const Limbs& a, const Limbs& b, Limbs& difference) {
    difference.low = std::min(a.low, b.low);
    difference.count = a.Top() - difference.low + 1;
    int borrow = 0;
    for (std::int32_t i = 0; i < difference.count; ++i) {
        const std::int32_t k = difference.low + i;
        int t = int(a.At(k)) - b.At(k) - borrow;
        borrow = t < 0;
        if (borrow) t += 100;
        difference.limb[i] = std::uint8_t(t);
    }
    Trim(difference);
}

void MultiplyMagnitudes(const Limbs& a, const Limbs& b, Limbs& product) {
    // Column sums stay below 52 * 99 * 99 plus a carry, far inside 32 bits.
    std::uint32_t column[kMaxLimbs] = {};
    for (std::int32_t i = 0; i < a.count; ++i)
        for (std::int32_t j = 0; j < b.count; ++j) column[i + j] += unsigned(a.limb[i]) * b.limb[j];
    product.low = a.low + b.low;
    product.count = a.count + b.count;
    std::uint32_t carry = 0;
    for (std::int32_t i = 0; i < product.count; ++i) {
        const std::uint32_t t = column[i] + carry;
        product.limb[i] = std::uint8_t(t % 100);
        carry = t / 100;
    }
    Trim(product);
}

void MultiplyByTen(Limbs& m) {
    unsigned carry = 0;
    for (std::int32_t i = 0; i < m.count; ++i) {
        const unsigned t = m.limb[i] * 10u + carry;
        m.limb[i] = std::uint8_t(t % 100);
        carry = t / 100;
    }
    if (carry) m.limb[m.count++] = std::uint8_t(carry);
}

bool RoundToScale(Limbs& m, std::int32_t scale) {
    if (m.IsZero() || 2 * m.low >= -scale) return false;
    const std::int32_t before = LeadingPower(m);
    const std::int32_t dropped = -scale - 1;  // power of the first digit that goes
    const std::int32_t k = dropped >> 1;
    const std::uint8_t pair = m.At(k);
    const bool up = ((dropped & 1) ? pair / 10 : pair % 10) >= 5;

    // The last kept power, -scale, is the high digit of limb k when dropped is even and
    // the low digit of limb k + 1 when it is odd.
    const std::int32_t keep = (-scale) >> 1;
    DropLowLimbs(m, keep - m.low);
    if (!(dropped & 1) && m.count > 0) m.limb[0] = std::uint8_t(m.limb[0] / 10 * 10);
    if (up) AddUnit(m, -scale);
    Trim(m);
    return !m.IsZero() && LeadingPower(m) > before;
}

void LongDivide(const Limbs& dividend, const Limbs& divisor, std::int32_t first,
                std::int32_t last, Limbs& quotient) {
    quotient.count = 0;
    if (first < last) return;
    quotient.low = last >> 1;
    quotient.count = (first >> 1) - quotient.low + 1;
    std::memset(quotient.limb, 0, std::size_t(quotient.count));

    // The remainder moves between two slots, since a subtraction cannot write its operand.
    Limbs remainder[2];
    remainder[0] = dividend;
    int current = 0;
    for (std::int32_t power = first; power >= last; --power) {
        unsigned digit = 0;
        while (CompareMagnitudes(remainder[current], divisor) >= 0) {
            SubtractMagnitudes(remainder[current], divisor, remainder[1 - current]);
            current = 1 - current;
            ++digit;
        }
        quotient.limb[(power >> 1) - quotient.low] += std::uint8_t((power & 1) ? 10 * digit : digit);
        if (remainder[current].IsZero()) break;
        MultiplyByTen(remainder[current]);
    }
    Trim(quotient);
}

}  // namespace kri::decimal

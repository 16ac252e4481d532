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

// out becomes m laid over the limbs low..top, zeros where m has none.
// REQUIRES: low <= m.low and top >= m.Top().
void SpreadOver(const Limbs& m, std::int32_t low, std::int32_t top, Limbs& out) {
    out.low = low;
    out.count = top - low + 1;
    std::memset(out.limb, 0, std::size_t(out.count));
    std::memcpy(out.limb + (m.low - low), m.limb, std::size_t(m.count));
}

// a -= b, leaving a's low index and dropping zero limbs at its top only.
// REQUIRES: a >= b and a.low <= b.low.
void SubtractInPlace(Limbs& a, const Limbs& b) {
    std::uint8_t* limb = a.limb + (b.low - a.low);
    unsigned borrow = 0;
    for (std::int32_t i = 0; i < b.count; ++i) {
        const int t = int(limb[i]) - b.limb[i] - int(borrow);
        borrow = t < 0;
        limb[i] = std::uint8_t(t + 100 * int(borrow));
    }
    for (std::int32_t i = b.low - a.low + b.count; borrow != 0; ++i) {
        borrow = a.limb[i] == 0;
        a.limb[i] = std::uint8_t(borrow ? 99 : a.limb[i] - 1);
    }
    while (a.count > 0 && a.limb[a.count - 1] == 0) --a.count;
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
    SpreadOver(a, std::min(a.low, b.low), std::max(a.Top(), b.Top()), sum);
    std::uint8_t* limb = sum.limb + (b.low - sum.low);
    unsigned carry = 0;
    for (std::int32_t i = 0; i < b.count; ++i) {
        const unsigned t = unsigned(limb[i]) + b.limb[i] + carry;
        carry = t >= 100;
        limb[i] = std::uint8_t(t - 100 * carry);
    }
    for (std::int32_t i = b.low - sum.low + b.count; carry != 0; ++i) {
        if (i == sum.count) sum.limb[sum.count++] = 0;
        carry = sum.limb[i] == 99;
        sum.limb[i] = std::uint8_t(carry ? 0 : sum.limb[i] + 1);
    }
    Trim(sum);
}

void SubtractMagnitudes(const Limbs& a, const Limbs& b, Limbs& difference) {
    SpreadOver(a, std::min(a.low, b.low), a.Top(), difference);
    SubtractInPlace(difference, b);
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

    Limbs remainder = dividend;
    for (std::int32_t power = first; power >= last; --power) {
        unsigned digit = 0;
        for (; CompareMagnitudes(remainder, divisor) >= 0; ++digit)
            SubtractInPlace(remainder, divisor);
        quotient.limb[(power >> 1) - quotient.low] +=
            std::uint8_t((power & 1) ? 10 * digit : digit);
        if (remainder.IsZero()) break;
        MultiplyByTen(remainder);
    }
    Trim(quotient);
}

}  // namespace kri::decimal

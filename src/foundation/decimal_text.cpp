#include "foundation/decimal_text.h"

#include <initializer_list>

#include "foundation/decimal_encoding.h"

namespace kri::decimal {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Collects digits into pair bytes behind the sign and exponent bytes.
class PairWriter {
 public:
    PairWriter(char* out, bool negative) : out_(out), next_(out + 2), negative_(negative) {}

    void Add(unsigned digit) {
        if (half_) {
            *next_++ = PairByte(first_ * 10 + digit, negative_);
        } else {
            first_ = digit;
        }
        half_ = !half_;
        ++digits_;
    }

    std::int32_t Digits() const { return digits_; }

    // Closes an odd last digit, drops trailing "00" pairs and writes the header.
    // REQUIRES: Digits() > 0.
    std::uint32_t Finish(std::int32_t exponent) {
        if (half_) *next_++ = PairByte(first_ * 10, negative_);
        while (PairValue(next_[-1]) == 0) --next_;
        out_[0] = negative_ ? kNegative : kPositive;
        out_[1] = ExponentByte(exponent, negative_);
        return std::uint32_t(next_ - out_);
    }

 private:
    char* out_;
    char* next_;
    bool negative_;
    bool half_ = false;
    unsigned first_ = 0;
    std::int32_t digits_ = 0;
};

std::uint32_t Zero(char* out) {
    out[0] = kZero;
    return 1;
}

}  // namespace

std::uint32_t ParseText(const char* text, std::uint32_t length, std::int32_t precision,
                        std::int32_t scale, char* out) {
    if (length == 0) return 0;
    std::uint32_t i = 0;
    while (i < length && text[i] == ' ') ++i;
    const bool negative = i < length && text[i] == '-';
    if (i < length && (text[i] == '-' || text[i] == '+')) ++i;
    while (i < length && text[i] == '0') ++i;

    const std::int32_t fractionStart = precision - scale;
    PairWriter digits(out, negative);
    std::int32_t position = 0;
    std::int32_t exponent = 0;
    bool point = false;
    if (i < length && text[i] == '.') {
        // No integer digits: zeros after the point only lower the exponent.
        ++i;
        point = true;
        position = fractionStart;
        exponent = -1;
        for (; i < length && text[i] == '0' && position <= precision; ++i, ++position) --exponent;
    }
    for (; i < length; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (position >= (point ? precision : fractionStart)) {
                if (!point) return 0;  // too many integer digits
                if (position > precision || c < '5') break;
            }
            digits.Add(unsigned(c - '0'));
            ++position;
        } else if (c == '.') {
            if (point) return Zero(out);
            point = true;
            exponent = digits.Digits() - 1;
            position = fractionStart;
        } else {
            while (i < length && text[i] == ' ') ++i;
            if (i == length) break;
            return 0;  // a misplaced sign or an invalid character
        }
    }
    if (digits.Digits() == 0) return Zero(out);
    if (!point) exponent = digits.Digits() - 1;
    return digits.Finish(exponent);
}

KRIString FormatText(const char* value) {
    if (value[0] == 0) return KRIString();
    if (value[0] == kZero) return KRIString("0");
    // Sign, "0.", up to kMaxScale + 1 zeros, the digits and a point.
    char text[1 + 2 + (kMaxScale + 1) + 2 * kMaxPairs + 1];
    std::uint32_t n = 0;
    if (IsNegative(value)) text[n++] = '-';
    const std::int32_t exponent = Exponent(value);
    bool point = exponent < 0;
    if (point) {
        text[n++] = '0';
        text[n++] = '.';
        for (std::int32_t z = -exponent - 1; z > 0; --z) text[n++] = '0';
    }
    std::int32_t written = 0;
    for (const char* p = value + 2; *p; ++p) {
        const unsigned pair = PairValue(*p);
        for (const unsigned digit : {pair / 10, pair % 10}) {
            if (exponent >= 0 && written == exponent + 1) {
                text[n++] = '.';
                point = true;
            }
            text[n++] = char('0' + digit);
            ++written;
        }
    }
    if (point) {
        while (text[n - 1] == '0') --n;
        if (text[n - 1] == '.') --n;
    } else {
        for (; written < exponent + 1; ++written) text[n++] = '0';
    }
    return KRIString(text, n);
}

}  // namespace kri::decimal

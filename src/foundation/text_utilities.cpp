#include "foundation/text_utilities.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kri {
namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The blanks of kBlankSet; NUL is never one.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// White space as the C locale defines it: space, and tab through carriage return.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value of c as a digit of any radix up to 36 (either letter case), or 36 for a byte
// that is no digit at all.
unsigned DigitValue(char c) {
    if (IsDecimalDigit(c)) return unsigned(c - '0');
    const char upper = ToUpperByte(c);
    if (upper >= 'A' && upper <= 'Z') return unsigned(upper - 'A' + 10);
    return 36;
}

// The power of ten of the first significant digit of the decimal number in [p, end),
// exponent included. Only tells an overflow from an underflow, so it saturates.
std::int64_t DecimalMagnitude(const char* p, const char* end) {
    constexpr std::int64_t kLimit = 1'000'000;
    std::int64_t magnitude = 0;
    bool significant = false;
    bool afterPoint = false;
    for (; p < end && (IsDecimalDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (!significant && *p != '0') {
            significant = true;
            if (afterPoint) --magnitude;
        } else if (significant != afterPoint) {
            // An integer digit after the first significant one, or a leading fraction zero.
            magnitude += significant ? 1 : -1;
        }
    }
    if (p == end) return magnitude;
    ++p;  // the exponent's 'e' or 'E'
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    std::int64_t exponent = 0;
    for (; p < end && IsDecimalDigit(*p) && exponent < kLimit; ++p)
        exponent = exponent * 10 + (*p - '0');
    return magnitude + (negative ? -exponent : exponent);
}

bool NeedsUrlEncoding(char c, bool encodePathCharacters) {
    switch (c) {
        case ' ': case '"': case '#': case '$': case '%': case '&': case '+':
        case ';': case '<': case '=': case '>': case '?': case '@':
        case '[': case '\\': case ']': case '^': case '`': case '{': case '|': case '}':
            return true;
        case '/': case ':': case '~':
            return encodePathCharacters;
        default:
            return false;
    }
}

// The length of the escape that starts with the backslash at text[i], 0 when there is
// none; byte receives what the escape stands for.
std::uint32_t DecodeEscape(const char* text, std::uint32_t length, std::uint32_t i,
                           bool decimalEscapes, char& byte) {
    if (i + 1 >= length) return 0;
    switch (text[i + 1]) {
        case '\\': byte = '\\'; return 2;
        case 'n': byte = '\n'; return 2;
        case 'r': byte = '\r'; return 2;
        case 't': byte = '\t'; return 2;
        case 'v': byte = '\v'; return 2;
        default: break;
    }
    if (!decimalEscapes || i + 3 >= length) return 0;
    const char d1 = text[i + 1], d2 = text[i + 2], d3 = text[i + 3];
    if (d1 < '0' || d1 > '2' || !IsDecimalDigit(d2) || !IsDecimalDigit(d3)) return 0;
    byte = char(((d1 - '0') * 100 + (d2 - '0') * 10 + (d3 - '0')) % 256);
    return 4;
}

}  // namespace

KRIString RadixFormat(std::uint32_t value, std::uint8_t radix, std::uint8_t minimumDigits) {
    // Radix 1 has no positional digits: dividing by it never reaches 0.
    if (radix < 2 || radix > 36) return KRIString();
    // Filled from the end: 32 binary digits, or up to 255 digits of padding.
    char digits[256];
    std::uint32_t first = sizeof digits;
    do {
        digits[--first] = kDigits[value % radix];
        value /= radix;
    } while (value != 0);
    const std::uint32_t wanted = minimumDigits == 0 ? 1 : minimumDigits;
    while (sizeof digits - first < wanted) digits[--first] = '0';
    return KRIString(digits + first, std::uint32_t(sizeof digits - first));
}

KRIString RadixFormatSigned(std::int32_t value, std::uint8_t radix, std::uint8_t minimumDigits) {
    if (value >= 0) return RadixFormat(std::uint32_t(value), radix, minimumDigits);
    return KRIString('-') + RadixFormat(0u - std::uint32_t(value), radix, minimumDigits);
}

std::int32_t ParseInteger(const KRIString& text, std::uint8_t radix) {
    if (radix > 36) return 0;
    const char* p = text.CStr();
    const char* const end = p + text.Length();
    while (p < end && IsBlank(*p)) ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    std::uint32_t value = 0;  // unsigned, so that overflow wraps without undefined behaviour
    for (; p < end; ++p) {
        if (radix == 10 && *p == ',') continue;
        const unsigned digit = DigitValue(*p);
        if (digit >= radix) break;
        value = value * radix + digit;
    }
    return std::int32_t(negative ? 0u - value : value);
}

double ParseReal(const KRIString& text) {
    const char* p = text.CStr();
    const char* const end = p + text.Length();
    while (p < end && IsWhiteSpace(*p)) ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    // A number starts with a digit or a point and a digit; this also keeps out the
    // "inf" and "nan" words that std::from_chars would accept.
    const bool number =
        p < end && (IsDecimalDigit(*p) || (*p == '.' && p + 1 < end && IsDecimalDigit(p[1])));
    if (!number) return 0.0;
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range)
        value = DecimalMagnitude(p, read.ptr) > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

KRIString UrlEncode(const KRIString& text, bool encodePathCharacters) {
    const char* const bytes = text.CStr();
    const std::uint32_t length = text.Length();
    std::uint64_t encoded = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        encoded += NeedsUrlEncoding(bytes[i], encodePathCharacters);
    if (encoded == 0) return text;
    if (length + 2 * encoded >= UINT32_MAX) throw KRIObject::MemoryAllocationFailure();

    KRIString result;
    result.Reserve(std::uint32_t(length + 2 * encoded));
    std::uint32_t run = 0;  // start of the bytes not yet copied
    for (std::uint32_t i = 0; i < length; ++i) {
        if (!NeedsUrlEncoding(bytes[i], encodePathCharacters)) continue;
        const unsigned code = static_cast<unsigned char>(bytes[i]);
        const char escape[3] = {'%', kHexDigits[code >> 4], kHexDigits[code & 0xF]};
        result.Append(bytes + run, i - run).Append(escape, 3);
        run = i + 1;
    }
    return result.Append(bytes + run, length - run);
}

bool UrlEncodeInPlace(KRIString& text, bool encodePathCharacters) {
    const std::uint32_t before = text.Length();
    text = UrlEncode(text, encodePathCharacters);
    return text.Length() != before;
}

void UnescapeBackslashes(KRIString& text, bool decimalEscapes) {
    const char* const bytes = text.CStr();
    const std::uint32_t length = text.Length();
    std::uint32_t i = 0;
    if (!text.Find('\\', 0, length, 0, i)) return;

    KRIString result;
    result.Reserve(length);
    std::uint32_t run = 0;  // start of the bytes not yet copied
    while (i < length) {
        char byte = 0;
        const std::uint32_t escaped =
            bytes[i] == '\\' ? DecodeEscape(bytes, length, i, decimalEscapes, byte) : 0;
        if (escaped == 0) {
            ++i;
            continue;
        }
        result.Append(bytes + run, i - run).Append(byte);
        // Reading resumes after the escape, so the byte just produced is never re-read.
        i = run = i + escaped;
    }
    text = result.Append(bytes + run, length - run);
}

std::uint32_t TrimSet(KRIString& text, const char* set) {
    const std::uint32_t leading = text.TrimLeadingSet(set);
    return leading + text.TrimTrailingSet(set);
}

}  // namespace kri

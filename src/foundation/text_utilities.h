// Free functions that turn numbers into text and back, escape and unescape text, and trim
// it. They never fail: bad input gives a defined, possibly empty, result. Every character
// test looks at single bytes; bytes 0x80..0xFF are never digits and never escaped. No
// result depends on the process locale, since the module runs inside someone else's
// server and cannot know what locale that server set.
//
// Thread rules: stateless; safe from any thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

// The blanks that every caller trims: space, tab, carriage return, line feed.
inline constexpr const char* kBlankSet = " \t\r\n";

// value in the given radix (2..36; any other gives the empty text), upper-case letters,
// zero-padded to at least minimumDigits digits (0 counts as 1).
KRIString RadixFormat(std::uint32_t value, std::uint8_t radix, std::uint8_t minimumDigits);

// As RadixFormat; a negative value gets a "-" in front of the digits of its magnitude
// (minimumDigits counts digits only).
KRIString RadixFormatSigned(std::int32_t value, std::uint8_t radix, std::uint8_t minimumDigits);

// Reads an optionally signed integer after leading blanks, up to the end, a NUL or the
// first byte that is not a digit of the radix; in radix 10 "," separators are skipped.
// Accumulates in 32 bits with wrap-around. A radix above 36 or a text without digits
// gives 0.
std::int32_t ParseInteger(const KRIString& text, std::uint8_t radix);

// Reads a decimal number (optional sign, digits with an optional point and exponent)
// after leading white space, stopping at the first byte that cannot continue it; a text
// without a number gives 0. A magnitude beyond the range of double gives an infinity,
// one below it a zero. Always reads "." as the decimal point.
double ParseReal(const KRIString& text);

// The text with every URL-reserved, unsafe or blank ASCII character written as "%XX";
// "/", ":" and "~" too when encodePathCharacters is set.
KRIString UrlEncode(const KRIString& text, bool encodePathCharacters);
// Encodes text in place; true when anything was encoded.
bool UrlEncodeInPlace(KRIString& text, bool encodePathCharacters);

// Rewrites \\ \n \r \t \v, and with decimalEscapes \ddd (first digit 0..2, value taken
// modulo 256), into the bytes they stand for. Any other backslash stays as it is; a byte
// produced by a replacement never starts another escape.
void UnescapeBackslashes(KRIString& text, bool decimalEscapes);

// Removes the bytes of set from both ends of text; returns how many were removed.
std::uint32_t TrimSet(KRIString& text, const char* set);

}  // namespace kri

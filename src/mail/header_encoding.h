// Header lines of an outgoing message (RFC 5322 section 2.2.3, RFC 2047): text that is
// not ASCII goes into encoded words ("=?UTF-8?B?...?="), and a line longer than
// kFoldWidth is folded at its blanks (a CR LF put before one) so that every line stays
// within kFoldWidth where the text allows and within kMaxLineBytes always, where SMTP
// must refuse it (RFC 5321 section 4.5.3.1.6). A line that fits is written as it is,
// byte for byte.
//
// Encoded words hold at most 39 bytes of text each (64 characters), so that one fits
// the first line after any header name used here, never splitting a UTF-8 sequence;
// each line that holds them stays within the 76 characters RFC 2047 allows.
//
// Thread rules: pure functions over their arguments.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

inline constexpr std::uint32_t kFoldWidth = 76;
inline constexpr std::uint32_t kMaxLineBytes = 998;

// The text as encoded words parted by blanks; empty for an empty text.
KRIString EncodedWords(const KRIString& text);

// name (such as "Subject: ") and value as a header line with its CR LF: ASCII as it
// is; text that is not ASCII, or whose folded lines would pass kMaxLineBytes, as
// encoded words.
KRIString UnstructuredHeader(const char* name, const KRIString& value);

// name and an address list (address_list.h) as a header line: display names that are
// not ASCII become encoded words (a quoted one unquoted first); addresses stay as they
// are. A list too long for one line gets a blank after every comma, so that it folds
// between its addresses.
KRIString AddressHeader(const char* name, const KRIString& list);

}  // namespace kri

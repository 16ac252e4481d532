// Second pass of the pattern compiler: marks off bracket expressions and groups with two
// marker bytes, so that the third pass (regex_parse.h) can cut the text into pieces.
//   kBracketMarker (1) stands before the '[' of a bracket expression and after its ']'
//                  together with a quantifier that directly follows ('*', '+', '?' or a
//                  brace form up to the next '}');
//   kGroupMarker (2)   stands before the '(' of a group, or before a '^' directly in front
//                  of it, and after its ')' together with a following '$', '*', '+', '?'
//                  or brace form.
// Inside a bracket expression '[', '(' and ')' are ordinary, and a ']' directly after the
// opening '[' is a member; a ')' with no group open is ordinary. A backslash protects
// nothing. Marker bytes already in the pattern are not told apart from inserted ones.
//
// Thread rules: a pure function.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

inline constexpr char kBracketMarker = '\x01';
inline constexpr char kGroupMarker = '\x02';

// Writes the marked text to `marked` and returns 0, or returns a positive position in the
// marked text at which it failed: a '(' inside an open group, a brace form without '}',
// or a bracket expression or group still open at the end.
std::int32_t MarkSegments(const KRIString& text, KRIString& marked);

}  // namespace kri

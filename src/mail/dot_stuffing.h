// Transparency of the message data (RFC 5321 section 4.5.2): a line that begins with
// "." is sent with one more "." in front, so that only the closing line "." ends the
// data. Stored message files hold the stuffed lines; a resend undoes the stuffing line
// by line before the rebuilt text is stuffed again, so a resent message arrives as it
// was first composed.
//
// Thread rules: pure functions over their arguments.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// Gives every line of text (lines end in CR LF) that begins with "." one more ".".
void DotStuff(KRIString& text);

// Removes the "." that DotStuff put in front of one stored line.
void UndoDotStuffLine(KRIString& line);

}  // namespace kri

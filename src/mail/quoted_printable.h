// Quoted-printable (RFC 2045 section 6.7), the transfer encoding of a text body that is
// not ASCII. Every server takes it, and the message is composed and stored before the
// server that will carry it is known, so it is used whether or not that server would
// have taken 8-bit text. CR LF pairs stay the hard line breaks; every byte outside the
// printable ASCII range, "=", a blank or tab at the end of a line, and a lone CR or LF
// become "=XX"; lines are cut with soft breaks ("=" CR LF) to at most 76 characters,
// never inside an "=XX".
//
// Thread rules: a pure function.
#pragma once

#include "foundation/text_string.h"

namespace kri {

KRIString QuotedPrintable(const KRIString& text);

}  // namespace kri

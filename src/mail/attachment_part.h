// AttachmentPart: one attachment as a MIME body part of the multipart/mixed message
// (RFC 2045, 2046): the boundary line, its Content-Type, Content-Transfer-Encoding and
// Content-Disposition lines naming the file, an empty line and the Base64 text of the
// bytes in lines of 76 characters. The part starts with CR LF and ends without one.
//
// The name is written between double quotes, so a CR, LF, NUL, double quote or
// backslash in it would break the header out of its line or its quotes (or cut it short
// where it is read as C text): each becomes "_". A name that is not ASCII, or too long
// for its header line, is written in the extended form of RFC 2231 instead
// (name*=UTF-8''%C3%A4.txt), cut into numbered sections on lines of their own when long.
//
// Thread rules: a pure function over its arguments; the source is read to its end.
#pragma once

#include <cstdint>

#include "foundation/byte_source.h"
#include "foundation/text_string.h"

namespace kri {

// length: the number of bytes the source yields, or negative when unknown.
KRIString AttachmentPart(KRIByteSource& source, const KRIString& name, std::int32_t length);

}  // namespace kri

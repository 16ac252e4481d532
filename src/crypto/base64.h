// Base64 (RFC 2045) between the module's buffers and texts, in the one line layout the
// module writes: lines of 76 characters separated by carriage return and line feed. The
// ASCII armor encodes and decodes message bodies and checksums with it; the e-mail
// message encodes attachments with it. base64_core.h says what the decoder accepts.
//
// Thread rules: no shared state; each call works on its own arguments.
#pragma once

#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/byte_source.h"
#include "foundation/text_string.h"

namespace kri {

// The Base64 text of the buffer's bytes, sized once; the empty text for no bytes.
// Raises KRIObject::MemoryAllocationFailure when the text would not fit a KRIString.
KRIString Base64Encode(const KRIBuffer& data);

// The same text for the bytes the source yields. length, the number of bytes the source
// will yield, only sizes the text in advance.
KRIString Base64EncodeSource(KRIByteSource& source, std::uint32_t length);

// As above for a source of unknown length; the one difference is that a last line of
// exactly 76 characters is followed by a line break too.
KRIString Base64EncodeSource(KRIByteSource& source);

// The bytes of the Base64 text the source yields. Never fails: see base64_core.h.
KRIBuffer Base64Decode(KRIByteSource& source);

}  // namespace kri

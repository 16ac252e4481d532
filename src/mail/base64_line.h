// Base64 (RFC 4648 section 4) in one line without breaks, as SMTP AUTH responses
// (RFC 4954) and MIME encoded words (RFC 2047) carry it. Attachments use the broken
// lines of crypto/base64.h.
//
// Thread rules: a pure function.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

// The Base64 text of count bytes, in room reserved once, so that a secret is never
// copied into a block left behind unwiped.
KRIString Base64Line(const char* bytes, std::uint32_t count);
inline KRIString Base64Line(const KRIString& text) {
    return Base64Line(text.CStr(), text.Length());
}

}  // namespace kri

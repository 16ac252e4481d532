// The readings of an HTTP/1.x response that the HTTP client needs (RFC 9112): the
// status code of its status line, its header block, one header's value, and where a
// redirect may lead the client. Status reports must reach the server's own action and
// no other, so a redirect is followed only to another path on the same host and port.
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

// The code of a status line "HTTP/" digit "." digit, a blank, a code of 100..599 (RFC
// 9110 section 15) and a blank or the line's end, at the start of response; 0 for any
// other start.
std::int32_t HttpStatusCode(const KRIString& response);

// The response before its first empty line (the whole response when it has none).
KRIString HttpResponseHeaders(const KRIString& response);

// The value of the first header line called name (compared ignoring case) among the
// lines of headers after the status line, without the blanks and tabs around it; empty
// when there is none.
KRIString HttpHeaderValue(const KRIString& headers, const char* name);

// The address a redirect to location leads to from host ("name" or "name:port"), as
// "http://" host path, when it is a path on that same server: "/path", or an
// "http://" address whose host and port are host's (the name compared ignoring case,
// the port 80 when none is written). Empty for any other location, for one that
// begins "//" and for one with a blank or a control character.
KRIString SameServerRedirect(const KRIString& location, const KRIString& host);

}  // namespace kri

// The two readings of a server's reply that the connection needs: where an SMTP reply
// ends in the bytes received so far, and how a reply splits into its leading numeric
// code and the text after it. HTTP responses go through the same code split, which
// skips the protocol word in front of the status ("HTTP/1.0 200 OK" gives 200).
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

// The length of the first complete SMTP reply at the start of bytes, or 0 while it is
// not complete. A reply is a run of lines ending in LF (CR LF on the wire); every line
// but the last begins with three digits and "-" (RFC 5321 section 4.2), so the first
// line of any other form, "250 OK" or a line without a code, ends the reply.
std::uint32_t CompleteSmtpReplyLength(const char* bytes, std::uint32_t count);

struct ParsedReply {
    std::int32_t code = 0;  // 0 when the reply carries no digits where the code belongs
    KRIString text;
};

// Reads the code from the first 16 bytes: blanks and tabs are skipped, then a leading
// word that does not start with a digit ("HTTP/1.0") with the blanks after it, then the
// digits. Without such a word the blanks and digits are removed from the text ("250 OK"
// gives 250 and " OK"); with it the text stays whole. A code too large for 32 bits is
// held at INT32_MAX.
ParsedReply ParseReply(const KRIString& reply);

}  // namespace kri

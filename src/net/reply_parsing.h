// The two readings of a server's reply that the connection needs: where an SMTP reply
// ends in the bytes received so far, read strictly, and how a reply splits into its
// leading numeric code and the text after it.
//
// An SMTP reply (RFC 5321 section 4.2) is one or more lines, each ending in LF (CR LF on
// the wire) and each beginning with the same three-digit code; every line but the last
// has "-" after the code, the last a blank or nothing. Anything else is a reply that
// cannot be read: a line without a code, a line longer than kMaxReplyLineBytes, more
// than kMaxReplyLines lines, or lines with different codes. A fault shows as soon as
// the bytes that show it have arrived, so a server that sends a megabyte without a line
// end is refused after the first 4 KiB.
//
// Thread rules: pure functions; safe from any thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

// RFC 5321 allows 512 bytes a line; servers that say more in their greetings and EHLO
// lines are common, so the limits are generous, yet they bound a reply to 400 KiB.
inline constexpr std::uint32_t kMaxReplyLineBytes = 4096;  // with its CR LF
inline constexpr std::uint32_t kMaxReplyLines = 100;

enum class ReplyFault { kNone, kNoCode, kLineTooLong, kTooManyLines, kMixedCodes };

struct SmtpReplyScan {
    std::uint32_t length = 0;  // bytes of the first reply once complete and sound, else 0
    std::int32_t code = 0;     // its code, once the first line's three digits arrived
    ReplyFault fault = ReplyFault::kNone;
};

// Reads the first reply from the start of bytes: complete (length > 0), faulty (fault
// set), or not complete yet (neither).
SmtpReplyScan ScanSmtpReply(const char* bytes, std::uint32_t count);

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

#include "net/reply_parsing.h"

#include <algorithm>
#include <cstring>

namespace kri {
namespace {

constexpr std::uint32_t kCodeScanLimit = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The digits of a line's code as far as they have arrived (count bytes of the line, its
// LF not among them): false as soon as one of the first three bytes is no digit.
bool ReadCodeDigits(const char* line, std::uint32_t count, std::int32_t& code) {
    code = 0;
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, 3); ++i) {
        if (!IsDigit(line[i])) return false;
        code = code * 10 + (line[i] - '0');
    }
    return true;
}

// Whether what follows a line's code can be right: a blank, a hyphen, the line's end or
// the CR right before it. A line that ended before its three digits cannot.
bool IsSoundAfterCode(const char* line, std::uint32_t count, bool lineEnded) {
    if (count < 3) return !lineEnded;
    if (count == 3) return true;
    const char after = line[3];
    if (after == '\r') return count == 4;
    return after == ' ' || after == '-';
}

}  // namespace

SmtpReplyScan ScanSmtpReply(const char* bytes, std::uint32_t count) {
    SmtpReplyScan scan;
    std::uint32_t lineStart = 0;
    for (std::uint32_t lines = 1; lineStart < count; ++lines) {
        const std::uint32_t window = std::min(count - lineStart, kMaxReplyLineBytes);
        const char* line = bytes + lineStart;
        const auto* end = static_cast<const char*>(std::memchr(line, '\n', window));
        const std::uint32_t length = end ? std::uint32_t(end - line) : window;
        std::int32_t code = 0;
        const bool digits = ReadCodeDigits(line, length, code);
        if (digits && length >= 3) {
            if (lines == 1) scan.code = code;
            if (code != scan.code) {
                scan.fault = ReplyFault::kMixedCodes;
                return scan;
            }
        }
        if (!digits || !IsSoundAfterCode(line, length, end != nullptr)) {
            scan.fault = ReplyFault::kNoCode;
            return scan;
        }
        if (end == nullptr) {
            if (window == kMaxReplyLineBytes) scan.fault = ReplyFault::kLineTooLong;
            return scan;
        }
        const bool more = length > 3 && line[3] == '-';
        lineStart += length + 1;
        if (!more) {
            scan.length = lineStart;
            return scan;
        }
        if (lines == kMaxReplyLines) {
            scan.fault = ReplyFault::kTooManyLines;
            return scan;
        }
    }
    return scan;
}

ParsedReply ParseReply(const KRIString& reply) {
    const char* text = reply.CStr();
    const std::uint32_t limit = std::min(reply.Length(), kCodeScanLimit);
    std::uint32_t i = 0;
    while (i < limit && IsBlank(text[i])) ++i;
    bool skippedWord = false;
    if (i < limit && !IsDigit(text[i])) {
        skippedWord = true;
        while (i < limit && !IsBlank(text[i])) ++i;
        while (i < limit && IsBlank(text[i])) ++i;
    }
    std::int64_t code = 0;
    for (; i < limit && IsDigit(text[i]); ++i)
        code = std::min<std::int64_t>(code * 10 + (text[i] - '0'), INT32_MAX);

    ParsedReply parsed;
    parsed.code = std::int32_t(code);
    parsed.text = reply;
    if (!skippedWord) parsed.text.RemoveFirst(i);
    return parsed;
}

}  // namespace kri

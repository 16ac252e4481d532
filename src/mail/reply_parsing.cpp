/*
 * Finds where an SMTP reply ends and splits a reply into code and text, each by a forward scan
 * that keeps nothing between calls.
 */
#include "mail/reply_parsing.h"

#include <algorithm>

namespace kri {
namespace {

constexpr std::uint32_t kCodeScanLimit = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line that says more lines of the same reply follow: three digits and a hyphen.
bool IsContinuationLine(const char* line, std::uint32_t length) {
    return length >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) && line[3] == '-';
}

}  // namespace

std::uint32_t CompleteSmtpReplyLength(const char* bytes, std::uint32_t count) {
    std::uint32_t lineStart = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bytes[i] != '\n') continue;
        // The line is measured without its LF but with any CR: "25\r" has three bytes, too few for
        // a continuation, so it ends the reply.
        if (!IsContinuationLine(bytes + lineStart, i - lineStart)) return i + 1;
        lineStart = i + 1;
    }
    return 0;
}

ParsedReply ParseReply(const KRIString& reply) {
    const char* text = reply.CStr();
    // One limit covers blanks, word and digits together, so a first word that fills all 16 bytes
    // leaves the code at 0.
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
    // Holding the value at each digit keeps it within the range of the 32-bit cast below.
    for (; i < limit && IsDigit(text[i]); ++i)
        code = std::min<std::int64_t>(code * 10 + (text[i] - '0'), INT32_MAX);

    ParsedReply parsed;
    parsed.code = std::int32_t(code);
    parsed.text = reply;
    if (!skippedWord) parsed.text.RemoveFirst(i);
    return parsed;
}

}  // namespace kri

#include "mail/outbox_entry.h"

#include "foundation/text_utilities.h"
#include "mail/message_file_name.h"

namespace kri {
namespace {

constexpr char kFormatLine[] = "Quillet outbox 2";
constexpr char kFirstFormatLine[] = "Quillet outbox 1";  // before logins: read, never written
constexpr char kLineEnd[] = "\r\n";
constexpr char kAttempt[] = "Attempt: ";
constexpr char kDataEnd[] = "\r\n.\r\n";
// The most digits an attempt number is written with (it fits 32 bits).
constexpr std::uint32_t kMaxAttemptDigits = 9;

struct TextLine {
    const char* name;
    KRIString KRIMailFields::*field;
    bool sinceLogins;  // not in version 1
};

// The text lines in the order the file has them; the attempt follows.
constexpr TextLine kLines[] = {
    {"Server: ", &KRIMailFields::mailServer, false},
    {"From: ", &KRIMailFields::from, false},
    {"Reply-To: ", &KRIMailFields::replyTo, false},
    {"To: ", &KRIMailFields::to, false},
    {"CC: ", &KRIMailFields::cc, false},
    {"BCC: ", &KRIMailFields::bcc, false},
    {"Subject: ", &KRIMailFields::subject, false},
    {"Report: ", &KRIMailFields::reportAddress, false},
    {"Resend: ", &KRIMailFields::messageFile, false},
    {"Module: ", &KRIMailFields::moduleFolder, true},
    {"Password-File: ", &KRIMailFields::mailPasswordFile, true},
    {"CA-File: ", &KRIMailFields::mailCAFile, true},
};

bool HasLineBreak(const KRIString& text) {
    std::uint32_t at = 0;
    return text.Find('\r', 0, UINT32_MAX, 0, at) || text.Find('\n', 0, UINT32_MAX, 0, at);
}

// Reads the line that starts at `at` into line and moves `at` past its CR LF. False when
// no CR LF ends it.
bool NextLine(const KRIString& text, std::uint32_t& at, KRIString& line) {
    std::uint32_t end = 0;
    if (!text.Find(kLineEnd, at, UINT32_MAX, 0, end)) return false;
    line = text.Substring(at, end - at);
    at = end + 2;
    return true;
}

// The value of a line "name value"; false when the line has another name.
bool ValueOf(const KRIString& line, const char* name, KRIString& value) {
    if (!line.StartsWith(name)) return false;
    value = line.Substring(KRIString(name).Length());
    return true;
}

// A positive decimal number of at most nine digits without a leading zero.
bool ParseAttempt(const KRIString& digits, std::uint32_t& attempt) {
    if (digits.IsEmpty() || digits.Length() > kMaxAttemptDigits || digits.CharAt(0) == '0')
        return false;
    attempt = 0;
    for (std::uint32_t i = 0; i < digits.Length(); ++i) {
        const char c = digits.CharAt(i);
        if (c < '0' || c > '9') return false;
        attempt = attempt * 10 + std::uint32_t(c - '0');
    }
    return true;
}

}  // namespace

bool EncodeOutboxEntry(const OutboxEntry& entry, KRIString& text) {
    text = KRIString(kFormatLine) + kLineEnd;
    for (const TextLine& line : kLines) {
        const KRIString& value = entry.fields.*line.field;
        if (HasLineBreak(value)) return false;
        text += KRIString(line.name) + value + kLineEnd;
    }
    text += KRIString(kAttempt) + RadixFormat(entry.attempt, 10, 1) + kLineEnd + kLineEnd;
    text += entry.data;
    return true;
}

bool DecodeOutboxEntry(const KRIString& text, const KRIString& logFolder, OutboxEntry& entry) {
    std::uint32_t at = 0;
    KRIString line, value;
    if (!NextLine(text, at, line) || !(line == kFormatLine || line == kFirstFormatLine))
        return false;
    const bool withLogins = line == kFormatLine;
    OutboxEntry decoded;
    for (const TextLine& expected : kLines) {
        if (expected.sinceLogins && !withLogins) continue;
        if (!NextLine(text, at, line) ||
            !ValueOf(line, expected.name, decoded.fields.*expected.field))
            return false;
    }
    if (!NextLine(text, at, line) || !ValueOf(line, kAttempt, value) ||
        !ParseAttempt(value, decoded.attempt))
        return false;
    if (!NextLine(text, at, line) || !line.IsEmpty()) return false;
    // A resend names its stored file, which must lie in the log folder.
    if (!decoded.fields.messageFile.IsEmpty() && !IsStoredMessageName(decoded.fields.messageFile))
        return false;
    decoded.data = text.Substring(at);
    // A file cut short by a full disk would lose the end of its data.
    if (!decoded.data.EndsWith(kDataEnd) && !(decoded.data == ".\r\n")) return false;
    decoded.fields.logFolder = logFolder;
    entry = decoded;
    return true;
}

}  // namespace kri

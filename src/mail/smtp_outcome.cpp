#include "mail/smtp_outcome.h"

#include "foundation/text_utilities.h"
#include "mail/mail_server.h"

namespace kri {
namespace {

struct FailureEntry {
    std::int32_t code;
    const char* text;
};

// The reply codes whose meaning the failed-mail log has always shown in these words.
constexpr FailureEntry kFailureTable[] = {
    {421, "421- Service Not Available"},
    {450, "450- Mailbox Unavailable"},
    {451, "451- Local Processing Error"},
    {452, "452- Insufficient System Storage"},
    {500, "500- Unrecognized Command"},
    {501, "501- Syntax Error In Arguments"},
    {502, "502- Command Not Implemented"},
    {503, "503- Bad Command Sequence"},
    {504, "504- Command Parameter Not Implemented"},
    {550, "550- Mailbox Unavailable"},
    {551, "551- User Not Local"},
    {552, "552- Insufficient System Storage"},
    {553, "553- Mailbox Name Syntax Error"},
    {554, "554- Transaction Failed"},
    {534, "534- Authentication Mechanism Too Weak"},
    {535, "535- Authentication Credentials Invalid"},
    {538, "538- Encryption Required For Authentication"},
};

struct StepEntry {
    SmtpStep step;
    std::int32_t code;
    const char* text;
};

// Codes whose meaning depends on the command they answer (RFC 3207, RFC 4954).
constexpr StepEntry kStepTable[] = {
    {SmtpStep::kStartTls, 454, "454- TLS Not Available"},
    {SmtpStep::kLogin, 454, "454- Temporary Authentication Failure"},
};

// The reply's first line without the blanks around it.
KRIString FirstLine(const KRIString& text) {
    KRIString line = text;
    std::uint32_t end = 0;
    if (line.Find("\r\n", 0, UINT32_MAX, 0, end) || line.Find('\n', 0, UINT32_MAX, 0, end))
        line = line.Substring(0, end);
    line.TrimLeadingSet(" \t\r\n");
    line.TrimTrailingSet(" \t\r\n");
    return line;
}

KRIString Wrapped(const char* lead, const KRIString& inside) {
    return KRIString(lead) + inside + ")";
}

}  // namespace

bool IsNegativeReply(std::int32_t code) { return code >= 400 && code <= 599; }

KRIString ReplyFailureText(std::int32_t code, const KRIString& replyText, SmtpStep step) {
    for (const StepEntry& entry : kStepTable)
        if (entry.step == step && entry.code == code) return entry.text;
    for (const FailureEntry& entry : kFailureTable)
        if (entry.code == code) return entry.text;
    if (code <= 0) return KRIString("Unexpected reply: ") + FirstLine(replyText);
    return RadixFormat(std::uint32_t(code), 10, 1) + "- " + FirstLine(replyText);
}

KRIString DnsLookupFailedText(const KRIString& host) {
    return Wrapped("DNS lookup failed (", host);
}

KRIString UnableToConnectText(const KRIString& server) {
    return Wrapped("Unable to connect to server (", server);
}

KRIString ConnectionLostText(const KRIString& server) {
    return Wrapped("Connection lost (", server);
}

KRIString NoReplyText(const KRIString& server) { return Wrapped("No reply from server (", server); }

KRIString StoppedReadingText(const KRIString& server) {
    return Wrapped("Server stopped reading (", server);
}

KRIString UnreadableReplyText(ReplyFault fault, const KRIString& server) {
    switch (fault) {
        case ReplyFault::kLineTooLong: return Wrapped("Reply line too long from server (", server);
        case ReplyFault::kTooManyLines:
            return Wrapped("Reply with too many lines from server (", server);
        case ReplyFault::kMixedCodes:
            return Wrapped("Reply with mixed codes from server (", server);
        case ReplyFault::kNoCode:
        case ReplyFault::kNone: break;
    }
    return Wrapped("Reply without a code from server (", server);
}

KRIString UnrequestedReplyText(const KRIString& server) {
    return Wrapped("Unrequested reply from server (", server);
}

KRIString TlsNotOfferedText(const KRIString& server) {
    return Wrapped("TLS required but not offered (", server);
}

KRIString TlsFailedText(const KRIString& server, const char* reason) {
    return Wrapped("TLS failed (", server) + ": " + reason;
}

KRIString LoginNotOfferedText(const KRIString& server) {
    return Wrapped("Login required but not offered (", server);
}

KRIString Utf8AddressNotOfferedText(const KRIString& server) {
    return Wrapped("Non-ASCII address but SMTPUTF8 not offered (", server);
}

KRIString InvalidMailServerText(const KRIString& form) {
    return Wrapped("Invalid mail server (", WithoutPassword(form));
}

KRIString PasswordFileMissingText() { return "No password file named for the mail server's user"; }

KRIString PasswordFileUnreadableText(const KRIString& location) {
    return Wrapped("Password file cannot be read (", location);
}

KRIString PasswordFileSharedText(const KRIString& location) {
    return Wrapped("Password file can be read by other accounts (", location);
}

KRIString CAFileUnreadableText(const KRIString& location) {
    return Wrapped("CA file cannot be read (", location);
}

KRIString LocalNameUnknownText() { return "Unable to find the local host name"; }

KRIString DeliveryStoppedText() { return "Delivery stopped: the module was unloaded"; }

}  // namespace kri

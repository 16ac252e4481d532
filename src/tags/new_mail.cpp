/*
 * Builds one mail message from the tag and hands it over for delivery. SendNewMail creates the
 * KRIMailRequest, Compose fills it step by step, and Send runs only if each step returned
 * code::kOk. Values of mail headers pass through SetHeader, which tests them for line breaks
 * before a setter of the message sees them. The message is the only thing the steps share, so one
 * given up halfway is simply dropped with it. The outcome of Send then decides between an empty
 * output, perhaps with a note in the server log, and a refusal.
 */
#include "tags/new_mail.h"

#include "foundation/decimal.h"
#include "foundation/text_utilities.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "host/typed_parameters.h"
#include "mail/mail_request.h"
#include "tags/mail_attachments.h"
#include "tags/mail_login.h"
#include "tags/mail_preferences.h"
#include "tags/send_mail_parameters.h"

namespace kri {
namespace {

using namespace send_mail;

// Hours on either side of GMT. Both ends are valid: 12 and -12 pass, 13 is refused.
constexpr std::int32_t kLargestOffset = 12;

using Setter = void (KRIMailRequest::*)(const KRIString&);

// Blanks at the ends don't count, since the search runs on a trimmed copy: "Hello\r\n" passes,
// while "Hello\r\nBcc: x" is caught by the break in its middle. The caller's value keeps its ends.
bool HasLineBreak(const KRIString& value) {
    KRIString trimmed = value;
    TrimSet(trimmed, kBlankSet);
    // Find wants a place for the position it found; only its yes or no matters here.
    std::uint32_t at = 0;
    return trimmed.Find('\r', 0, trimmed.Length(), 0, at) ||
           trimmed.Find('\n', 0, trimmed.Length(), 0, at) ||
           trimmed.Find('\0', 0, trimmed.Length(), 0, at);
}

// Hands value to the message unless it holds a line break (or a NUL, refused alike); then
// reports which parameter does and returns 'MIPV'.
std::uint32_t SetHeader(KRIRequest& request, const KRINameKey& parameter, const KRIString& value,
                        KRIMailRequest& mail, Setter set) {
    if (HasLineBreak(value)) {
        // The report names the parameter but not its value, so nothing from the tag needs
        // escaping. Quotes and angle brackets are entities because reports are HTML.
        ReportError(
            request, "The mail could not be sent.",
            KRIString("The &quot;") + parameter.Name() +
                "&quot; parameter of the &lt;kriSendMail&gt; tag holds a line break, which a "
                "mail header cannot carry.");
        return code::kInvalidParameterValue;
    }
    (mail.*set)(value);
    return code::kOk;
}

// Two spellings of the same choice are accepted, each in any case, so "BYDEFAULT" and "by default"
// both count.
bool UsesServerPreference(const KRIString& mode) {
    return mode.Compare("byDefault", kCaseless) == kEqual ||
           mode.Compare("By default", kCaseless) == kEqual;
}

// The server, as "useMailServerName" says: always the stored one, the parameter before
// the stored one, or the parameter alone (then required).
std::uint32_t ChooseMailServer(KRIRequest& request, KRIString& server) {
    const KRIString mode = MailPreference(request, mail_preference::kUseMailServerName, "");
    const KRIString stored = MailPreference(request, mail_preference::kMailServerName, "");
    // Modes are tested from the most to the least binding. A mode that matches neither test, an
    // unknown word included, ends in the last branch, where the tag itself must name the server.
    if (mode.Compare("always", kCaseless) == kEqual) {
        server = stored;
    } else if (UsesServerPreference(mode)) {
        // The stored name is only the fallback here: it is used when the tag has no such
        // parameter.
        GetParameter(request, kMailServer, 0, server, stored);
    } else if (!GetRequiredParameter(request, kMailServer, 0, server)) {
        return code::kMissingRequiredParameter;
    }
    // An empty name counts as a missing one, for instance when the mode is "always" but no server
    // is stored. A name made only of blanks gets past this test and is left to Send, which answers
    // kIncomplete.
    return server.IsEmpty() ? code::kMissingRequiredParameter : code::kOk;
}

// The offset of the parameter, else (when it is no number) the preferred one if the
// server dates mail relative to GMT by default; empty for the server's own zone.
std::uint32_t ChooseGmtOffset(KRIRequest& request, KRIDecimal& offset) {
    GetParameterDecimal(request, kGmtOffset, 0, offset, KRIDecimal(0));
    // An offset from the tag wins; the preferences are asked only while none is known.
    if (offset.IsEmpty() &&
        MailPreference(request, mail_preference::kReturnGmtOffsetByDefault, "no").ToBoolean())
        offset = MailPreference(request, mail_preference::kGmtOffset, "0");
    // Two negated "less than" tests spell -12 <= offset <= 12. For 12, "12 < 12" is false and the
    // offset passes; for 13, "12 < 13" is true and it is refused. A preferred offset goes through
    // the same test, so a bad preference is refused like a bad parameter.
    if (offset.IsEmpty() || (!(offset < -kLargestOffset) && !(KRIDecimal(kLargestOffset) < offset)))
        return code::kOk;
    ReportError(request, "The GMT offset is invalid.", "Please provide a valid GMT offset.");
    return code::kInvalidParameterValue;
}

// Every CR LF, lone CR and lone LF of the body becomes CR LF.
KRIString UniformLineEnds(KRIString body) {
    // The pairs must go first: were lone LFs replaced before them, each CR LF would turn into two
    // breaks. "a\r\nb\nc" becomes "a\rb\nc", then "a\rb\rc", and at last "a\r\nb\r\nc".
    body.ReplaceAll("\r\n", "\r");
    body.ReplaceAll("\n", "\r");
    body.ReplaceAll("\r", "\r\n");
    return body;
}

// Adds the occurrences of a recipient parameter from index `first` on, until one is
// missing.
std::uint32_t AddRecipients(KRIRequest& request, const KRINameKey& parameter, std::uint32_t first,
                            KRIMailRequest& mail, Setter add) {
    KRIString value;
    // The first index without a value ends the list, so no count is needed, and an index the tag
    // lacks at once means no recipients of this kind.
    for (std::uint32_t i = first; GetParameter(request, parameter, i, value, KRIString()); ++i) {
        const std::uint32_t result = SetHeader(request, parameter, value, mail, add);
        // Recipients added before the refused one stay in mail, which does no harm: the result
        // travels up through Compose, and the message is never sent.
        if (result != code::kOk) return result;
    }
    return code::kOk;
}

// SetHeader with the parameter's value when the tag gives one; 0 when it does not.
std::uint32_t SetOptionalHeader(KRIRequest& request, const KRINameKey& parameter,
                                KRIMailRequest& mail, Setter set) {
    KRIString value;
    if (!GetParameter(request, parameter, 0, value, KRIString())) return code::kOk;
    return SetHeader(request, parameter, value, mail, set);
}

// Only the sender is required. Reply-to and subject may be absent, in which case their setters are
// not called at all.
std::uint32_t ReadHeaders(KRIRequest& request, KRIMailRequest& mail) {
    KRIString from;
    if (!GetRequiredParameter(request, kFrom, 0, from)) return code::kMissingRequiredParameter;
    std::uint32_t result = SetHeader(request, kFrom, from, mail, &KRIMailRequest::SetFrom);
    if (result != code::kOk) return result;
    result = SetOptionalHeader(request, kReplyTo, mail, &KRIMailRequest::SetReplyTo);
    if (result != code::kOk) return result;
    return SetOptionalHeader(request, kSubject, mail, &KRIMailRequest::SetSubject);
}

// The first "to" is read on its own so that its absence is an error; the loop then starts at 1 to
// avoid adding it twice. With two "to" parameters, index 0 is added here, index 1 by the loop, and
// index 2 ends it. "cc" and "bcc" are optional and start at 0.
std::uint32_t ReadRecipients(KRIRequest& request, KRIMailRequest& mail) {
    KRIString first;
    if (!GetRequiredParameter(request, kTo, 0, first)) return code::kMissingRequiredParameter;
    std::uint32_t result = SetHeader(request, kTo, first, mail, &KRIMailRequest::AddTo);
    if (result != code::kOk) return result;
    result = AddRecipients(request, kTo, 1, mail, &KRIMailRequest::AddTo);
    if (result != code::kOk) return result;
    result = AddRecipients(request, kCc, 0, mail, &KRIMailRequest::AddCc);
    if (result != code::kOk) return result;
    return AddRecipients(request, kBcc, 0, mail, &KRIMailRequest::AddBcc);
}

std::uint32_t Compose(KRIRequest& request, KRIMailRequest& mail) {
    KRIString server;
    std::uint32_t result = ChooseMailServer(request, server);
    if (result != code::kOk) return result;
    // Needs the server just chosen, and comes before anything is put into the message.
    result = RefuseServerPassword(request, server);
    if (result != code::kOk) return result;
    // A server name from the preferences gets the same line-break test as one from the tag.
    result = SetHeader(request, kMailServer, server, mail, &KRIMailRequest::SetMailServer);
    if (result != code::kOk) return result;
    result = SetMailLoginFiles(request, mail);
    if (result != code::kOk) return result;
    KRIDecimal offset;
    result = ChooseGmtOffset(request, offset);
    if (result != code::kOk) return result;
    // An empty offset is handed on as well; it stands for the server's own zone.
    mail.SetGmtOffset(offset);
    result = ReadHeaders(request, mail);
    if (result != code::kOk) return result;
    // The body bypasses SetHeader because line breaks are normal in it; they are only made
    // uniform.
    mail.SetMessage(UniformLineEnds(GetTagBody(request)));
    result = ReadRecipients(request, mail);
    if (result != code::kOk) return result;
    // Comes last, when no other step can refuse the message any more. Compose acts on no result
    // from it.
    AddAttachments(request, mail);
    return code::kOk;
}

constexpr const char* kNotSent = "The mail could not be sent.";

// Reports a message that nothing will send, to the page and the server log.
std::uint32_t Refuse(KRIRequest& request, const char* explanation, std::uint32_t result) {
    ReportError(request, kNotSent, explanation);
    WriteLog(request, KRIString("kriSendMail: a message was refused: ") + explanation);
    // Handing the code back lets a caller refuse and return in one statement.
    return result;
}

// What the server log hears of a message that goes, but whose failure may not be kept.
const char* NoteOn(KRIMailRequest::Sent sent, bool kept) {
    // Tested first, so a message that is both unkept and queued only in memory gets this note
    // alone.
    if (!kept)
        return "kriSendMail: a failure of this message could not be stored or reported, since "
               "the server gave no data folder for failed mail or no address to report to.";
    if (sent == KRIMailRequest::Sent::kQueuedInMemory)
        return "kriSendMail: this message could not be written to the outbox of the data folder; "
               "it is sent from memory, and lost should the server stop first.";
    if (sent == KRIMailRequest::Sent::kQueuedWaiting)
        return "kriSendMail: no mail thread could be started; this message waits in the outbox "
               "and goes with the next message, or when the module starts again.";
    // A plainly queued message whose failure can be kept needs no note.
    return nullptr;
}

}  // namespace

std::uint32_t SendNewMail(KRIRequest& request, KRIString& output, const KRIString& logFolder,
                          const KRIString& reportAddress) {
    KRIMailRequest mail(logFolder, reportAddress);
    const std::uint32_t result = Compose(request, mail);
    if (result != code::kOk) return result;
    const KRIMailRequest::Sent sent = mail.Send();
    switch (sent) {
        case KRIMailRequest::Sent::kQueued:
        case KRIMailRequest::Sent::kQueuedWaiting:
        case KRIMailRequest::Sent::kQueuedInMemory:
            // A failure can be kept only with both a folder and an address. The note goes to the
            // log alone; the tag still succeeds.
            if (const char* note = NoteOn(sent, !logFolder.IsEmpty() && !reportAddress.IsEmpty()))
                WriteLog(request, note);
            output.Clear();
            return code::kOk;
        // Reached by values that are present but blank: a "from" of three spaces is found by
        // ReadHeaders and holds no line break, so only Send notices it.
        case KRIMailRequest::Sent::kIncomplete:
            return Refuse(
                request,
                "The message has no mail server, no sender or no recipient: the value given "
                "for one of them is empty or blank.",
                code::kInvalidParameterValue);
        case KRIMailRequest::Sent::kLineBreak:
            return Refuse(
                request,
                "A value of the message holds a line break, which a mail header cannot carry.",
                code::kInvalidParameterValue);
        // These outcomes share the general refusal below the switch. An outcome added to the
        // enumeration without a case here would end there too, and so never pass for a success.
        case KRIMailRequest::Sent::kResending:
        case KRIMailRequest::Sent::kNoStoredFile:
        case KRIMailRequest::Sent::kNotAccepted: break;
    }
    return Refuse(request,
                  "The message could be neither stored nor handed to a mail thread: the server is "
                  "short of disk space, memory or threads, or the module is being stopped. Try "
                  "again later.",
                  code::kUnknownError);
}

}  // namespace kri

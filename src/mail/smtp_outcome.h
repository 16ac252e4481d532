// The outcome texts of a delivery attempt. An empty outcome means the server accepted
// the message; every failure appends one text, and the texts are what the failed-mail
// log shows as "Info". Replies with a code of the classic table get its fixed text
// ("550- Mailbox Unavailable"); the replies to STARTTLS and AUTH have a few texts of
// their own for codes that mean something else there ("454- TLS Not Available"); every
// other 4xx or 5xx reply gets the same form built from the server's own words
// ("530- Authentication required").
//
// Thread rules: pure functions over constant tables; safe from any thread.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "net/reply_parsing.h"

namespace kri {

// True for transient (4xx) and permanent (5xx) negative replies (RFC 5321 section 4.2.1).
bool IsNegativeReply(std::int32_t code);

// The commands whose replies have texts of their own.
enum class SmtpStep { kAny, kStartTls, kLogin };

// The text for a reply that fails the message: the table's text for a code in the
// table (the step's own first), otherwise the code, "- " and the first line of the reply
// text without its surrounding blanks ("Unexpected reply: " and that line when there is
// no code).
KRIString ReplyFailureText(std::int32_t code, const KRIString& replyText,
                           SmtpStep step = SmtpStep::kAny);

// Texts for failures without a usable reply. host is the name as given; server is
// "host:port".
KRIString DnsLookupFailedText(const KRIString& host);
KRIString UnableToConnectText(const KRIString& server);
KRIString ConnectionLostText(const KRIString& server);
KRIString NoReplyText(const KRIString& server);
// The server took nothing of what was sent within the send limit.
KRIString StoppedReadingText(const KRIString& server);
// A reply that cannot be read, named by what is wrong with it.
KRIString UnreadableReplyText(ReplyFault fault, const KRIString& server);
// Bytes the server sent beyond the reply asked for.
KRIString UnrequestedReplyText(const KRIString& server);
// The form asks for TLS and the server does not offer STARTTLS.
KRIString TlsNotOfferedText(const KRIString& server);
// The TLS handshake or session failed; reason is the TLS engine's text.
KRIString TlsFailedText(const KRIString& server, const char* reason);
// The form names a user and the server offers neither AUTH PLAIN nor AUTH LOGIN.
KRIString LoginNotOfferedText(const KRIString& server);
// An envelope address is not ASCII and the server does not offer SMTPUTF8.
KRIString Utf8AddressNotOfferedText(const KRIString& server);
// A mail server text with a scheme that is no valid form (named without a password).
KRIString InvalidMailServerText(const KRIString& form);
// The files of a login (login_files.h), named by their locations in the module folder.
KRIString PasswordFileMissingText();
KRIString PasswordFileUnreadableText(const KRIString& location);
KRIString PasswordFileSharedText(const KRIString& location);
KRIString CAFileUnreadableText(const KRIString& location);
// This machine's host name, which HELO must give, cannot be found.
KRIString LocalNameUnknownText();
// The module is being unloaded and the thread gave the message up before it was sent.
KRIString DeliveryStoppedText();

}  // namespace kri

// The status report's wire format: the form a mail thread posts to the module's
// administration action (status_report.h) and the action reads back
// (tags/status_report_action.h), as name=value fields of an
// application/x-www-form-urlencoded body in the order below. A failure report carries
// every field; the report of a resend that went through carries kMessageId, kStatus and
// kToken alone. The token is last and covers every field before it, names and values in
// the order they were posted (report_token.h), so the order is part of the format.
//
// Thread rules: constants only.
#pragma once

namespace kri::status_report {

// The name of the message's file in the log folder: kMessageFilePrefix and its digits
// (message_file_name.h). The receiver takes the digits alone too.
inline constexpr char kMessageId[] = "MessageID";
// One status letter, below.
inline constexpr char kStatus[] = "Status";
// The mail server as the page named it: a host, host:port, or an smtp:// or smtps:// form.
inline constexpr char kSmtpServer[] = "SMTPServer";
// The message's header values as the page gave them.
inline constexpr char kFrom[] = "From";
inline constexpr char kReplyTo[] = "ReplyTo";
inline constexpr char kTo[] = "To";
inline constexpr char kCc[] = "CC";
inline constexpr char kBcc[] = "BCC";
inline constexpr char kSubject[] = "Subject";
// Why the delivery failed (the server's reply or the module's own outcome text), ending
// in kNotStoredNote when the message could not be stored.
inline constexpr char kInfo[] = "Info";
// The seal over the fields before it and the attempt it reports (report_token.h).
inline constexpr char kToken[] = "Token";

// The status letters. Any other letter counts one more attempt of a message the log
// holds, and is stored as it came.
inline constexpr char kFailed[] = "F";  // the delivery failed
inline constexpr char kResent[] = "S";  // a resend of a logged message went through

// Ends the kInfo of a failure whose message could not be stored: its log record then
// has no file, and the log makes it all the same.
inline constexpr char kNotStoredNote[] = " [the message could not be stored in the log folder]";

}  // namespace kri::status_report

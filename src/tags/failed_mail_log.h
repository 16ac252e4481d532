// The failed-mail log: the record database the server keeps for kriSendMail, one record
// per message that could not be delivered (the message itself is a file in the module's
// data folder, named "msg" followed by the record's "Message ID"). This unit owns the
// database's name and layout and the opening shared by the status-report action and the
// tag's administration modes: start the database session, open the log shared, and
// check its layout, making it when the database is new.
//
// Every failure is reported to the server (message and explanation) and the message is
// written to the server log; the caller then stops with the failing result.
//
// Thread rules: no state; several requests may use the log at once, each through its
// own shared open. Making the layout needs an exclusive open and fails while another
// request holds the log open.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/database_calls.h"
#include "host/request.h"

namespace kri {

namespace failed_mail_log {
inline constexpr const char* kDatabaseName = "__KRIDB__SendMail_Log__";
inline constexpr const char* kMessageId = "Message ID";
inline constexpr const char* kStatus = "Status";
inline constexpr const char* kAttempts = "Attempts";
inline constexpr const char* kSmtpServer = "SMTP Server";
inline constexpr const char* kFrom = "From";
inline constexpr const char* kReplyTo = "ReplyTo";
inline constexpr const char* kTo = "To";
inline constexpr const char* kCc = "CC";
inline constexpr const char* kBcc = "BCC";
inline constexpr const char* kSubject = "Subject";
inline constexpr const char* kInfo = "Info";
// The host's record number of every record.
inline constexpr const char* kRecordNumber = "KRIIDFIELD";
inline constexpr std::uint32_t kFieldCount = 11;
// What a database failure asks of the reader, unless a message says otherwise.
inline constexpr const char* kContactAdministrator =
    "Contact the system administrator and report this problem.";
}  // namespace failed_mail_log

// Reports a failure of the log: the message and explanation to the server, the message
// to the server log.
void ReportLogFailure(KRIRequest& request, const KRIString& message, const KRIString& explanation);

// For a failed call (result not 0): ReportLogFailure with message and the explanation
// kContactAdministrator. Returns result.
std::uint32_t CheckLogCall(KRIRequest& request, std::uint32_t result, const KRIString& message);

// "The database system was unable to " + action + " &quot;" + name + "&quot; database" +
// ending, for action texts such as "search the".
KRIString UnableTo(const char* action, const char* ending = ".");

// The search text that selects the record of a message id.
KRIString MessageIdSearch(const KRIString& id);

// Makes the layout of a new, empty log, or finishes one that a failed field add left
// short: reopens the log exclusively, adds the fields it lacks in order (stopping at the
// first failure, which is reported), and reopens it shared into handle. Returns 0 with
// handle open on the 11 fields, or the failing result with handle closed. While fields
// are being added a region preference marks the layout unfinished, so that the next
// opening, in this region, finishes what a failure left.
std::uint32_t EnsureLogLayout(KRIRequest& request, DatabaseHandle& handle);

// Starts the session, opens the log shared and checks its layout: 11 fields pass; no
// field, or too few under the unfinished mark, get EnsureLogLayout; any other count is
// the wrong layout, reported and left unchanged. Returns 0 with handle open, or the
// failing result with nothing left open or started.
std::uint32_t OpenFailedMailLog(KRIRequest& request, DatabaseHandle& handle);

// Closes handle and ends the session.
void CloseFailedMailLog(KRIRequest& request, DatabaseHandle handle);

}  // namespace kri

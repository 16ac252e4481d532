// OutboxEntry: one message waiting to be delivered, as the outbox keeps it on disk: all
// that a delivery and its report need, so that a server restarted after a crash can
// deliver it without the page that sent it. The file is text, lines ending in CR LF:
//
//   Quillet outbox 2            the format and its version
//   Server: host:port           the mail server, in any of its forms (never a password)
//   From: ...                   MAIL FROM, and the report's From
//   Reply-To: ...
//   To: ...                     the recipients, comma-separated
//   CC: ...
//   BCC: ...
//   Subject: ...                the report's Subject
//   Report: http://...          the administration action that hears the outcome
//   Resend: msg...              the stored file of a resend; empty for a new message
//   Module: /path/              the module folder, where the login's files lie
//   Password-File: ...          the location of the login's password there, or empty
//   CA-File: ...                the location of further CA certificates there, or empty
//   Attempt: 1                  which delivery attempt of the message this is
//   (an empty line)
//   the DATA to send, dot-stuffed and ending with the line "."
//
// Every line is present, in this order, even when its value is empty; version 1, which
// came before logins, has no Module, Password-File and CA-File lines and is read still. A value
// never holds CR or LF (the mail request refuses them), so the lines cannot be confused; the data
// after the empty line is taken as it is. The log folder is not written: it is the folder the
// outbox lies in.
//
// Thread rules: plain values and pure functions.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "mail/mail_fields.h"

namespace kri {

struct OutboxEntry {
    // The envelope and the report's fields. The body, the attachments and the GMT offset
    // are already inside data and are not kept.
    KRIMailFields fields;
    // 1 for a new message; for a resend, the attempts its log record counted plus one.
    // The outcome's report carries it, so the log counts each attempt once.
    std::uint32_t attempt = 1;
    KRIString data;
};

// The file's text; false when a value holds CR or LF and cannot be written.
bool EncodeOutboxEntry(const OutboxEntry& entry, KRIString& text);

// Reads the text of an entry file that lies in the outbox of logFolder. False for a
// text that is not an entry of this format (damaged, cut short, an unknown version, or
// a resend of a name that is no stored message's).
bool DecodeOutboxEntry(const KRIString& text, const KRIString& logFolder, OutboxEntry& entry);

}  // namespace kri

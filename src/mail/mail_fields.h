// KRIMailFields: everything one outgoing message carries, from the page that sent it
// to the thread that delivers it and the report of its outcome. The request gathers
// them; the delivering thread holds its own copy.
//
// Thread rules: a plain value; intentionally copyable. Copies may live on different
// threads (the texts' share counts are atomic).
#pragma once

#include "foundation/decimal.h"
#include "foundation/text_string.h"

struct KRIMailFields {
    KRIString mailServer;      // the SMTP server in one of its forms (mail_server.h)
    KRIString subject;         // may be empty
    KRIString from;            // sender, as written in the From header and in MAIL FROM
    KRIString replyTo;         // may be empty
    KRIString to;              // recipients, separated by commas
    KRIString cc;              // recipients, separated by commas; may be empty
    KRIString bcc;             // recipients, separated by commas; written into no header
    KRIDecimal gmtOffset;      // hours east of Greenwich; empty for the server's own zone
    KRIString message;         // the body text, lines ending in CR LF
    KRIString attachmentPart;  // prepared MIME body parts, empty for a plain message
    KRIString logFolder;       // where undelivered messages are stored
    KRIString messageFile;     // the stored file's name for a resend, empty for a new message
    KRIString reportAddress;   // the administration action that receives the outcome
    // The login's files (login_files.h): locations in the module folder, empty for none.
    KRIString moduleFolder;
    KRIString mailPasswordFile;
    KRIString mailCAFile;
};

// The attachments of a kriSendMail message: every "attachmentData" value as a file of
// its own text, and every "attachmentFileLocation" as the file it names in the module
// folder. A location that names no file is left out without a word; one that would
// leave the module folder is left out and the server log says so.
//
// Thread rules: no state; each call touches only the request of the current call.
#pragma once

#include "host/request.h"
#include "mail/mail_request.h"

namespace kri {

void AddAttachments(KRIRequest& request, KRIMailRequest& mail);

}  // namespace kri

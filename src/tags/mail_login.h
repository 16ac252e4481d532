// The login's files of kriSendMail: "mailPasswordFile" and "mailCAFile", each the tag
// parameter or else the preference of the same name, as locations in the module folder
// (attachment_location.h: an absolute location or one with a ".." segment is refused).
// The files themselves are read at each delivery (mail/login_files.h), so a resend from
// the administration pages takes the files its own tag or the preferences name.
//
// Thread rules: no state; each call touches only the request of the current call.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"
#include "mail/mail_request.h"

namespace kri {

// Hands the module folder and the two locations to mail. A location that leaves the
// module folder is reported to the page and the server log, and gives 'MIPV'.
std::uint32_t SetMailLoginFiles(KRIRequest& request, KRIMailRequest& mail);

// 0, or for a mail server form that holds a password ("smtp://user:secret@host") 'MIPV'
// after reporting it (without the form): passwords are named by their file.
std::uint32_t RefuseServerPassword(KRIRequest& request, const KRIString& server);

}  // namespace kri

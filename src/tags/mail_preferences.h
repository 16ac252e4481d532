// The defaults of kriSendMail that the server's administrator sets on the module's
// preferences page: which SMTP server to use, whether mail is dated relative to a fixed
// GMT offset, and for servers that want TLS and a login, the files of the password and
// of further CA certificates. The page gets its three HTML sections from here and hands
// the submitted form to the saver; the tag reads the stored values under the keys below.
//
// A mail server posted with a password in it ("smtp://user:secret@host") is stored
// without the password: the page shows the stored value, and passwords live in their
// file alone.
//
// Thread rules: no state; each call touches only the request of the current call.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

namespace mail_preference {
// "Never", "By default" or "Always" as the page stores them; matched ignoring case.
inline constexpr const char* kUseMailServerName = "useMailServerName";
inline constexpr const char* kMailServerName = "mailServerName";
// A boolean: date mail relative to the stored offset when a tag gives none.
inline constexpr const char* kReturnGmtOffsetByDefault = "returnGMTOffsetByDefault";
inline constexpr const char* kGmtOffset = "gmtOffset";
// Locations in the module folder, as the tag parameters of the same names take them.
inline constexpr const char* kMailPasswordFile = "mailPasswordFile";
inline constexpr const char* kMailCAFile = "mailCAFile";
}  // namespace mail_preference

// The stored preference of key, or fallback when the host has none.
KRIString MailPreference(KRIRequest& request, const char* key, const char* fallback);

// The page's sections, in the order it shows them. Stored values are HTML-escaped where
// they are written.
// The mail server and when kriSendMail uses it.
KRIString MailServerSection(KRIRequest& request);
// The GMT offset mail is dated with and whether it applies by default.
KRIString GmtOffsetSection(KRIRequest& request);
// The password file for the mail login and the file of extra CA certificates.
KRIString PasswordAndCaFilesSection(KRIRequest& request);

// Stores the six posted values, or their defaults when not posted.
void SaveMailPreferences(KRIRequest& request);

}  // namespace kri

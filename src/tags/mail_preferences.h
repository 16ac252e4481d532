// The two defaults of kriSendMail that the server's administrator sets on the module's
// preferences page: which SMTP server to use, and whether mail is dated relative to a
// fixed GMT offset. The page gets its two HTML sections from here and hands the
// submitted form to the saver; the tag reads the stored values under the keys below.
//
// Thread rules: no state; each call touches only the request of the current call.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/kri_request.h"

namespace kri {

namespace mail_preference {
// "Never", "By default" or "Always" as the page stores them; matched ignoring case.
inline constexpr const char* kUseMailServerName = "useMailServerName";
inline constexpr const char* kMailServerName = "mailServerName";
// A boolean: date mail relative to the stored offset when a tag gives none.
inline constexpr const char* kReturnGmtOffsetByDefault = "returnGMTOffsetByDefault";
inline constexpr const char* kGmtOffset = "gmtOffset";
}  // namespace mail_preference

// Section 1 (the mail server) or 2 (the GMT offset); any other number gives the empty
// text. Stored values are HTML-escaped where they are written.
KRIString MailPreferenceSection(KRIRequest& request, int section);

// Stores the four posted values, or their defaults when not posted.
void SaveMailPreferences(KRIRequest& request);

}  // namespace kri

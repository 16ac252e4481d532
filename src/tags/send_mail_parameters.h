// The parameter names of the kriSendMail tag and the keywords of its "mode", as
// case-insensitive keys made when the module is loaded. The message is the tag's body:
// a "message" parameter is not read.
//
// Thread rules: constant after load.
#pragma once

#include "foundation/name_key.h"

namespace kri::send_mail {

inline const KRINameKey kMode("mode", true);
inline const KRINameKey kMailServer("mailServer", true);
inline const KRINameKey kTo("to", true);
inline const KRINameKey kFrom("from", true);
inline const KRINameKey kReplyTo("replyTo", true);
inline const KRINameKey kSubject("subject", true);
inline const KRINameKey kCc("cc", true);
inline const KRINameKey kBcc("bcc", true);
inline const KRINameKey kAttachmentData("attachmentData", true);
inline const KRINameKey kAttachmentFileLocation("attachmentFileLocation", true);
inline const KRINameKey kDisplayLimit("displayLimit", true);
inline const KRINameKey kGmtOffset("gmtOffset", true);
inline const KRINameKey kMailPasswordFile("mailPasswordFile", true);
inline const KRINameKey kMailCAFile("mailCAFile", true);

inline const KRINameKey kSendMailMode("sendMail", true);
inline const KRINameKey kSendFailedMailMode("sendFailedMail", true);
inline const KRINameKey kAdminMode("admin", true);

}  // namespace kri::send_mail

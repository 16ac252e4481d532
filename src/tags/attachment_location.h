// The rule that keeps a kriSendMail "attachmentFileLocation" inside the module folder:
// the location is joined to that folder, so an absolute location ("/etc/passwd",
// "\\server\share", "C:\x") or one with a ".." segment ("../../secret") could name any
// file the server can read and mail it away. Such a location is refused. The text is the
// first check; the file opened must also lie inside the folder once every link is
// followed (KRIFileSource).
//
// Thread rules: stateless; safe from any thread.
#pragma once

#include "foundation/text_string.h"

namespace kri {

// True when location is relative and none of its segments (split at "/" and "\") is "..".
bool IsConfinedLocation(const KRIString& location);

// The text after the last "/" of a location, the whole location when there is none:
// the name an attachment carries.
KRIString AttachmentName(const KRIString& location);

}  // namespace kri

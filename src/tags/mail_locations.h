// Where kriSendMail's mail threads keep and report failed messages: the log folder, the
// module's data folder "QV" where undelivered messages are stored as files, and the
// report address, the module's administration action in the folder of the page being
// served ("http://" + virtual host + the script name's folder + the action's name, so
// /shop/order.html on host H reports to http://H/shop/SendMail).
//
// The folder part of the address is percent-encoded (every byte but letters, digits,
// "-", ".", "_", "~" and "/"), so a folder with a space, a "#" or a line break still
// names itself and nothing else; a virtual host that is no plain host name gives no
// address.
//
// Thread rules: no state; each call touches only the request of the current call.
#pragma once

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// The data folder's path, or the empty text when the host gives none.
KRIString LogFolder(KRIRequest& request);

// The page's folder, the script name up to and including its last "/"; false when the
// script name has none.
bool ScriptFolder(KRIRequest& request, KRIString& folder);

// The report address for pages of the script folder; the empty text when the host names
// no virtual host, or one that is no host name (or address) with an optional port.
KRIString ReportAddress(KRIRequest& request, const KRIString& scriptFolder);

}  // namespace kri

#include "tags/mail_locations.h"

#include "host/host_calls.h"
#include "host/module_identity.h"

namespace kri {

KRIString LogFolder(KRIRequest& request) { return ResolveDataFolder(request, "QV"); }

bool ScriptFolder(KRIRequest& request, KRIString& folder) {
    const KRIString script = GetCgiVariable(request, "SCRIPT_NAME");
    std::uint32_t slash = 0;
    if (!script.Find('/', script.Length(), script.Length(), kBackward, slash)) return false;
    folder = script.Substring(0, slash + 1);
    return true;
}

bool MakeReportAddress(KRIRequest& request, KRIString& address) {
    KRIString folder;
    if (!ScriptFolder(request, folder)) return false;
    const KRIString host = GetVirtualHost(request);
    if (host.IsEmpty()) return false;
    address = KRIString("http://") + host + folder + module::ActionKey().Name();
    return true;
}

}  // namespace kri

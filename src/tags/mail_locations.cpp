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

KRIString ReportAddress(KRIRequest& request, const KRIString& scriptFolder) {
    const KRIString host = GetVirtualHost(request);
    if (host.IsEmpty()) return KRIString();
    return KRIString("http://") + host + scriptFolder + module::ActionKey().Name();
}

}  // namespace kri

#include "tags/mail_locations.h"

#include "host/host_calls.h"
#include "host/module_identity.h"

namespace kri {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsPlainPathByte(char c) {
    return IsLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

// A host name or address, "[v6]" included, with an optional ":port": nothing that could
// end the address's host part or the request's header line.
bool IsPlainHost(const KRIString& host) {
    for (std::uint32_t i = 0; i < host.Length(); ++i) {
        const char c = host.CharAt(i);
        if (!IsLetterOrDigit(c) && c != '-' && c != '.' && c != ':' && c != '[' && c != ']')
            return false;
    }
    return !host.IsEmpty();
}

KRIString EncodedPath(const KRIString& path) {
    KRIString encoded;
    for (std::uint32_t i = 0; i < path.Length(); ++i) {
        const char c = path.CharAt(i);
        if (IsPlainPathByte(c)) {
            encoded += c;
            continue;
        }
        const unsigned byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kHexDigits[byte >> 4];
        encoded += kHexDigits[byte & 0xF];
    }
    return encoded;
}

}  // namespace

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
    if (!IsPlainHost(host)) return KRIString();
    return KRIString("http://") + host + EncodedPath(scriptFolder) +
           EncodedPath(module::ActionKey().Name());
}

}  // namespace kri

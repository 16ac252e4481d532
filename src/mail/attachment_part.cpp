#include "mail/attachment_part.h"

#include "crypto/base64.h"
#include "mail/message_text.h"

namespace kri {
namespace {

KRIString QuotableName(const KRIString& name) {
    KRIString safe = name;
    for (std::uint32_t i = 0; i < safe.Length(); ++i) {
        const char c = safe.CharAt(i);
        if (c == '\r' || c == '\n' || c == '\0' || c == '"' || c == '\\') safe.SetCharAt(i, '_');
    }
    return safe;
}

}  // namespace

KRIString AttachmentPart(KRIByteSource& source, const KRIString& name, std::int32_t length) {
    const KRIString quoted = QuotableName(name);
    KRIString part("\r\n");
    part += KRIString("--") + kBoundary + "\r\n";
    part += KRIString("Content-Type: application/octet-stream; name=\"") + quoted + "\"\r\n";
    part += "Content-Transfer-Encoding: base64\r\n";
    part += KRIString("Content-Disposition: attachment; filename=\"") + quoted + "\"\r\n";
    part += "\r\n";
    part += length >= 0 ? Base64EncodeSource(source, std::uint32_t(length)) : Base64EncodeSource(source);
    return part;
}

}  // namespace kri

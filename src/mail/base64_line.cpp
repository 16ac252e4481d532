#include "mail/base64_line.h"

#include "crypto/base64_core.h"

namespace kri {

KRIString Base64Line(const char* bytes, std::uint32_t count) {
    KRIString text;
    const std::uint32_t length = (count + 2) / 3 * 4;
    char* out = text.GetBuffer(length);
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes);
    for (std::uint32_t done = 0; done < count; done += 3, out += 4)
        Base64EncodeGroup(in + done, count - done < 3 ? count - done : 3, out);
    text.ReleaseBuffer(std::int32_t(length));
    return text;
}

}  // namespace kri

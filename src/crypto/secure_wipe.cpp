/*
 * Wipes a text through its writable buffer, setting the length to zero only after the bytes are
 * cleared.
 */
#include "crypto/secure_wipe.h"

namespace kri {

void SecureWipe(KRIString& text) {
    const std::uint32_t length = text.Length();
    char* bytes = text.GetBuffer(length);
    if (bytes == nullptr) return;
    SecureWipe(bytes, length);
    text.ReleaseBuffer(0);
}

}  // namespace kri

#include "crypto/string_to_key.h"

#include <cstring>

#include "crypto/secure_wipe.h"
#include "crypto/sha1.h"

namespace kri {

void StringToKey(const KRIString& passPhrase, std::uint8_t specifier, std::uint8_t hash,
                 const KRIBuffer& salt, KRIBuffer& key) {
    if (specifier != kS2kSalted || hash != kHashSha1 || salt.Size() < kSaltSize) return;
    const std::uint32_t length = passPhrase.Length();
    if (length > UINT32_MAX - kSaltSize) throw KRIObject::MemoryAllocationFailure();
    KRIBuffer material(kSaltSize + length);
    const ScopedWipe wipe(material);
    std::memcpy(material.Data(), salt.Data(), kSaltSize);
    std::memcpy(material.Data() + kSaltSize, passPhrase.CStr(), length);
    key.Resize(kSha1DigestSize);
    Sha1(material.Data(), material.Size(), key.Data());
}

}  // namespace kri

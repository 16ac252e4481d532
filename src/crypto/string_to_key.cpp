/*
 * Turns a pass phrase into key bytes. DeriveKey settles how many bytes of salt and pass phrase
 * each hash takes, then runs one hash for each digest-sized piece of the key, with HashRepeated
 * feeding the input. StringToKey accepts a single combination of type and hash and passes it on to
 * DeriveKey.
 */
#include "crypto/string_to_key.h"

#include <cstring>

#include "crypto/secure_wipe.h"

namespace kri {
namespace {

// Feeds the hash `total` bytes of salt and pass phrase repeated. The repetition is laid
// out once in a window of whole repeats, about 4 KiB, which is hashed again and again.
void HashRepeated(PgpHash& hash, const std::uint8_t* salt, std::size_t saltSize,
                  const KRIString& passPhrase, std::uint64_t total) {
    const std::size_t unit = saltSize + passPhrase.Length();
    // No salt and an empty pass phrase leave nothing to repeat, and the division below needs a
    // nonzero unit.
    if (unit == 0) return;
    // Rounds up to whole repeats: an 8-byte salt and "hello" make a unit of 13, so 316 repeats
    // fill 4,108 bytes.
    const std::size_t repeats = unit >= 4096 ? 1 : (4096 + unit - 1) / unit;
    KRIBuffer window(static_cast<std::uint32_t>(unit * repeats));
    const ScopedWipe wipe(window);
    for (std::size_t r = 0; r < repeats; ++r) {
        std::uint8_t* at = window.Data() + r * unit;
        if (saltSize > 0) std::memcpy(at, salt, saltSize);
        if (passPhrase.Length() > 0)
            std::memcpy(at + saltSize, passPhrase.CStr(), passPhrase.Length());
    }
    for (; total >= window.Size(); total -= window.Size())
        hash.Update(window.Data(), window.Size());
    // The remainder may end inside a repeat. For 65,536 bytes and a 4,108-byte window, 15 full
    // passes leave 3,916 bytes: 301 units and 3 bytes of salt.
    hash.Update(window.Data(), static_cast<std::size_t>(total));
}

}  // namespace

std::uint32_t S2kByteCount(std::uint8_t c) { return (16u + (c & 15u)) << ((c >> 4) + 6u); }

bool S2kSupported(const S2kSpecifier& specifier) {
    const bool knownType = specifier.type == kS2kSimple || specifier.type == kS2kSalted ||
                           specifier.type == kS2kIteratedSalted;
    return knownType && PgpHash::Supported(specifier.hash);
}

void DeriveKey(const S2kSpecifier& specifier, const KRIString& passPhrase, std::uint8_t* key,
               std::size_t keySize) {
    const std::size_t saltSize = specifier.type == kS2kSimple ? 0 : kSaltSize;
    const std::uint64_t once = saltSize + passPhrase.Length();
    std::uint64_t total = once;
    // The count never cuts the input short: a 2,000-byte pass phrase with salt is 2,008 bytes and
    // is hashed whole even at a count of 1,024.
    if (specifier.type == kS2kIteratedSalted && S2kByteCount(specifier.count) > total) {
        total = S2kByteCount(specifier.count);
    }
    const std::uint8_t zeros[kLargestDigest] = {};
    std::uint8_t digest[kLargestDigest];
    for (std::size_t done = 0, preload = 0; done < keySize; ++preload) {
        PgpHash hash(specifier.hash);
        hash.Update(zeros, preload);
        HashRepeated(hash, specifier.salt, saltSize, passPhrase, total);
        hash.Finish(digest);
        // The last digest is cut to fit: a 32-byte key from SHA-1 takes 20 bytes, then 12.
        const std::size_t take =
            keySize - done < hash.DigestSize() ? keySize - done : hash.DigestSize();
        std::memcpy(key + done, digest, take);
        done += take;
    }
    SecureWipe(digest, sizeof digest);
}

void StringToKey(const KRIString& passPhrase, std::uint8_t specifier, std::uint8_t hash,
                 const KRIBuffer& salt, KRIBuffer& key) {
    if (specifier != kS2kSalted || hash != kHashSha1 || salt.Size() < kSaltSize) return;
    S2kSpecifier salted;
    // The hash is left at the specifier's default, kHashSha1, which matches the check above and
    // the key size below.
    salted.type = kS2kSalted;
    std::memcpy(salted.salt, salt.Data(), kSaltSize);
    key.Resize(kSha1DigestSize);
    DeriveKey(salted, passPhrase, key.Data(), key.Size());
}

}  // namespace kri

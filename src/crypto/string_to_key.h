// The string-to-key specifiers of OpenPGP (RFC 4880 section 3.7): a pass phrase turned
// into a key of any size by hashing it, after an 8-byte salt (salted), repeated until a
// coded number of bytes is hashed (iterated and salted), or alone (simple). A key longer
// than the digest takes more hashes, each preloaded with one more zero byte than the
// one before (section 3.7.1.1).
//
// The seed's writer derives its keys with StringToKey: salted, SHA-1, the 20-byte digest
// itself the key. The reader derives with DeriveKey whatever a message names.
//
// Thread rules: no shared state. The copies of the pass phrase made on the way are wiped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/pgp_hash.h"
#include "foundation/buffer.h"
#include "foundation/text_string.h"

namespace kri {

// String-to-key specifier types (section 3.7.1).
inline constexpr std::uint8_t kS2kSimple = 0;
inline constexpr std::uint8_t kS2kSalted = 1;
inline constexpr std::uint8_t kS2kIteratedSalted = 3;
inline constexpr std::uint32_t kSaltSize = 8;

struct S2kSpecifier {
    std::uint8_t type = kS2kSimple;
    std::uint8_t hash = kHashSha1;
    std::uint8_t salt[kSaltSize] = {};  // salted and iterated types
    std::uint8_t count = 0;             // iterated type: the coded count
};

// The number of bytes the coded count c makes the iterated specifier hash (section
// 3.7.1.3): (16 + (c & 15)) << ((c >> 4) + 6), from 1,024 to 65,011,712.
std::uint32_t S2kByteCount(std::uint8_t c);

// True when DeriveKey takes the specifier: type 0, 1 or 3 with a hash PgpHash has.
bool S2kSupported(const S2kSpecifier& specifier);

// Fills the keySize bytes at key from passPhrase. REQUIRES: S2kSupported(specifier). The
// iterated type hashes the salt and pass phrase repeated up to the byte count, or once
// when they are longer; at most 65 MB per hash, so at most a few tenths of a second.
void DeriveKey(const S2kSpecifier& specifier, const KRIString& passPhrase, std::uint8_t* key,
               std::size_t keySize);

// Sets key to the 20-byte salted SHA-1 key of passPhrase with the first 8 bytes of salt.
// Any other specifier or hash, or a salt of fewer than 8 bytes, leaves key unchanged.
void StringToKey(const KRIString& passPhrase, std::uint8_t specifier, std::uint8_t hash,
                 const KRIBuffer& salt, KRIBuffer& key);

}  // namespace kri

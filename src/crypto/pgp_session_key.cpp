/*
 * Reads the session-key packet's fields and turns them, with a pass phrase, into the key for the
 * data. ReadSessionKeyPacket stores values as written; MessageKey later decides whether specifier,
 * hash and cipher can be used, going through SpecifierOf. An empty encryptedKey links the two: it
 * tells MessageKey that the derived key is itself the message key.
 */
#include "crypto/pgp_session_key.h"

#include <cstring>

#include "crypto/secure_wipe.h"

namespace kri {

bool ReadSessionKeyPacket(const KRIBuffer& data, std::uint32_t& position, std::uint32_t bodyEnd,
                          SessionKeyFields& fields) {
    const std::uint32_t end = bodyEnd < data.Size() ? bodyEnd : data.Size();
    // position is compared first because the unsigned subtraction would wrap. The three bytes are
    // version, algorithm and specifier.
    if (position > end || end - position < 3) return false;
    const std::uint8_t* p = data.Data() + position;
    const std::uint32_t available = end - position;
    SessionKeyFields read;
    read.version = p[0];
    read.algorithm = p[1];
    read.specifier = p[2];
    std::uint32_t used = 3;
    // With another specifier, used stays 3 and the remaining bytes are left unread, yet the call
    // succeeds.
    if (read.specifier == kS2kSimple || read.specifier == kS2kSalted ||
        read.specifier == kS2kIteratedSalted) {
        // A hash byte, the salt for types 1 and 3, the count for type 3 (section 3.7.1).
        const bool salted = read.specifier != kS2kSimple;
        const bool counted = read.specifier == kS2kIteratedSalted;
        // An iterated specifier needs 1 + 8 + 1 = 10 bytes after the first three.
        const std::uint32_t needed = 1 + (salted ? kSaltSize : 0) + (counted ? 1 : 0);
        if (available - used < needed) return false;
        read.hash = p[used++];
        if (salted) {
            read.salt.Resize(kSaltSize);
            std::memcpy(read.salt.Data(), p + used, kSaltSize);
            used += kSaltSize;
        }
        if (counted) read.count = p[used++];
        if (available > used) {
            read.encryptedKey.Resize(available - used);
            std::memcpy(read.encryptedKey.Data(), p + used, available - used);
            used = available;
        }
    }
    fields = read;
    position += used;
    return true;
}

S2kSpecifier SpecifierOf(const SessionKeyFields& fields) {
    S2kSpecifier specifier;
    specifier.type = fields.specifier;
    specifier.hash = fields.hash;
    specifier.count = fields.count;
    // A simple specifier has no salt, so the size check keeps the copy from reading an empty
    // buffer.
    if (fields.salt.Size() == kSaltSize) std::memcpy(specifier.salt, fields.salt.Data(), kSaltSize);
    return specifier;
}

SessionKeyStatus MessageKey(const SessionKeyFields& fields, const KRIString& passPhrase,
                            std::uint8_t& cipher, std::uint8_t key[kLargestCipherKey]) {
    const S2kSpecifier specifier = SpecifierOf(fields);
    if (!S2kSupported(specifier)) return SessionKeyStatus::kUnsupportedSpecifier;
    // Set before the check, so that a caller told kUnsupportedCipher can see which cipher was
    // named.
    cipher = fields.algorithm;
    const std::size_t keySize = PgpCipher::KeySize(cipher);
    if (keySize == 0) return SessionKeyStatus::kUnsupportedCipher;
    DeriveKey(specifier, passPhrase, key, keySize);
    if (fields.encryptedKey.Size() == 0) return SessionKeyStatus::kOk;

    // The encrypted session key: the data's cipher, then its key (section 5.3).
    KRIBuffer session = fields.encryptedKey;
    // Declared after session, so its destructor runs while session still exists, on both returns
    // below.
    const ScopedWipe wipe(session);
    PgpCipher(cipher, key).CfbDecrypt(session.Data(), session.Size());
    // From here key no longer holds the pass phrase's key, even when the session key is refused.
    SecureWipe(key, kLargestCipherKey);
    const std::uint8_t dataCipher = session.ByteAt(0);
    const std::size_t dataKeySize = PgpCipher::KeySize(dataCipher);
    // The first byte must name a cipher with a key size and the rest must be exactly that long: a
    // 16-byte key needs 17 bytes.
    if (dataKeySize == 0 || session.Size() != 1 + dataKeySize)
        return SessionKeyStatus::kWrongPassPhrase;
    cipher = dataCipher;
    std::memcpy(key, session.Data() + 1, dataKeySize);
    return SessionKeyStatus::kOk;
}

}  // namespace kri

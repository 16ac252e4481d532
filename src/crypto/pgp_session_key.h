// The symmetric-key encrypted session-key packet (RFC 4880 section 5.3, version 4): the
// cipher, a string-to-key specifier and, optionally, the session key itself encrypted
// under the key the pass phrase gives (its first byte the cipher of the data). Without
// that part the pass phrase's key is the message key.
//
// Thread rules: pure functions of their arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/pgp_cipher.h"
#include "crypto/string_to_key.h"
#include "foundation/buffer.h"
#include "foundation/text_string.h"

namespace kri {

// The fields as written. Salt and count follow only the specifiers that carry them; a
// specifier the reader does not know ends the fields.
struct SessionKeyFields {
    std::uint8_t version = 0;
    std::uint8_t algorithm = 0;
    std::uint8_t specifier = 0;
    std::uint8_t hash = 0;
    KRIBuffer salt;            // specifiers 1 and 3
    std::uint8_t count = 0;    // specifier 3
    KRIBuffer encryptedKey;    // the rest of the body after a known specifier
};

// Reads the fields of a session-key packet body that starts at position and ends before
// bodyEnd, and moves position past what it read. Returns false, leaving position, when
// the fields run past bodyEnd or the data.
bool ReadSessionKeyPacket(const KRIBuffer& data, std::uint32_t& position, std::uint32_t bodyEnd,
                          SessionKeyFields& fields);

// The specifier the fields name.
S2kSpecifier SpecifierOf(const SessionKeyFields& fields);

enum class SessionKeyStatus {
    kOk,
    kUnsupportedSpecifier,  // a specifier type or hash DeriveKey does not take
    kUnsupportedCipher,     // see cipher
    kWrongPassPhrase,       // the encrypted session key does not decrypt to one
};

// The key of the data and its cipher: the pass phrase's key for the packet's cipher, or
// the session key it decrypts. key receives PgpCipher::KeySize(cipher) bytes.
SessionKeyStatus MessageKey(const SessionKeyFields& fields, const KRIString& passPhrase,
                            std::uint8_t& cipher, std::uint8_t key[kLargestCipherKey]);

}  // namespace kri

// Pass-phrase (conventional) encryption in the OpenPGP message format, ASCII-armored.
//
// Two writers. PgpEncrypt writes the seed's message (RFC 2440), whose layout pages and
// stored messages rely on: a marker packet, a session-key packet that carries only the
// string-to-key parameters, and a symmetrically encrypted data packet (tag 9, no
// integrity protection) holding the plaintext bytes themselves. Multi-byte numbers are
// most significant first:
//   0   A8 03 "PGP"           old-format marker packet (RFC 2440 section 5.8)
//   5   C3 0C                 new-format header, tag 3 (session key, section 5.3), length 12
//   7   04 03 01 02           version 4, CAST5, salted string-to-key, SHA-1
//   11  8 bytes               salt
//   19  A5 + 2-byte length L  old-format header, tag 9 (encrypted data, section 5.7)
//       or A6 + 4-byte L      when L exceeds 65535 (a plaintext above 65,520 bytes)
//   ..  L bytes               CAST5 in OpenPGP CFB with resynchronisation: 10 prefix
//                             bytes, then the plaintext filled up to whole blocks with
//                             the pad byte
//
// PgpEncryptProtected writes what current OpenPGP programs read without a warning
// (RFC 4880): a session-key packet with the iterated and salted string-to-key over
// SHA-256, and an integrity-protected data packet (tag 18) under AES-256 holding a
// literal data packet:
//   C3 0D 04 09 03 08 salt E0     tag 3, version 4, AES-256, iterated and salted, SHA-256,
//                                 8-byte salt, coded count 0xE0 (16,777,216 bytes)
//   D2 + length                   tag 18, new-format length
//   01 + ciphertext               version 1; pgp_protected.h has the rest
// The count costs about 13 ms per message with the SHA extensions and 75 ms without
// (pgp_tag_bench, crypto_bench), once to write and once to read: a guesser pays 16 MiB
// of SHA-256 per guess, while a page that encrypts or decrypts a message in every
// request stays quick. GnuPG's largest count would make every such page take a
// twentieth of a second at best.
//
// One reader, PgpRead, for everything either writes and what other programs write:
// armor with line feeds or carriage returns and line feeds; old- and new-format packets
// with partial body lengths; string-to-key specifiers 0, 1 and 3 with SHA-1 or SHA-2;
// CAST5 and AES; encrypted session keys; tag 18 with its detection code checked before
// anything is handed on, then compressed (ZIP, ZLIB) and literal packets inside. A tag-9
// message gives exactly what the seed gave: the raw decrypted bytes, pad and all, read
// only under CAST5, and every failure with it is the seed's silent empty result.
//
// Thread rules: no shared state. Salts and prefixes come from the operating system's
// random source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/pgp_cipher.h"
#include "crypto/pgp_packets.h"
#include "crypto/pgp_session_key.h"
#include "foundation/buffer.h"
#include "foundation/text_string.h"

namespace kri {

inline constexpr std::uint8_t kProtectedCount = 0xE0;
inline constexpr std::size_t kDefaultOutputLimit = 64u << 20;

// The seed's armored message of plaintext under passPhrase. The pad byte of the last
// block is a space when pad is set, else 0; a version text that is not empty gives a
// "Version: " header line. The empty text when the system's random source fails.
KRIString PgpEncrypt(const KRIBuffer& plaintext, const KRIString& passPhrase,
                     const KRIString& version, bool pad);

// The integrity-protected armored message of plaintext in a literal data packet; the
// empty text when the system's random source fails.
KRIString PgpEncryptProtected(const KRIBuffer& plaintext, const KRIString& passPhrase);

// The same around any packets: what PgpEncryptProtected writes after making its literal
// packet.
KRIString PgpEncryptPackets(const KRIBuffer& packets, const KRIString& passPhrase);

enum class PgpReadStatus {
    kOk,
    kNothing,                 // the seed's silent failures: no message, or a tag-9 one that fails
    kWrongPassPhrase,
    kDamaged,                 // packets cut off or out of place, compressed data broken
    kIntegrityFailed,         // the modification detection code is missing or wrong
    kNotProtected,            // integrity protection required, and the message has none
    kNotForPassPhrase,        // protected data without a session key for a pass phrase
    kUnsupportedCipher,       // algorithm: the cipher
    kUnsupportedKeyForm,      // algorithm: the string-to-key specifier type
    kUnsupportedHash,         // algorithm: the hash of the string-to-key
    kUnsupportedCompression,  // algorithm: the compression
    kUnsupportedVersion,      // algorithm: the protected data packet's version
    kTooLarge,                // decompressed past the output limit
};

struct PgpReadOptions {
    bool requireIntegrity = false;  // refuse tag-9 messages
    std::size_t outputLimit = kDefaultOutputLimit;
};

struct PgpReadOutcome {
    PgpReadStatus status = PgpReadStatus::kNothing;
    std::uint8_t algorithm = 0;
};

// Sets result to the plaintext of the armored message under passPhrase; empties it on
// any failure, which the outcome names.
PgpReadOutcome PgpRead(const KRIString& armored, const KRIString& passPhrase,
                       const PgpReadOptions& options, KRIBuffer& result);

// PgpRead with the default options, the outcome dropped.
void PgpDecrypt(const KRIString& armored, const KRIString& passPhrase, KRIBuffer& result);

}  // namespace kri

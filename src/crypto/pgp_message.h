// Pass-phrase (conventional) encryption in the OpenPGP packet format of RFC 2440: a
// marker packet, a symmetric-key encrypted session-key packet that carries only the
// string-to-key parameters, and a symmetrically encrypted data packet, all in ASCII
// armor. The cipher is CAST-128 and the key the salted SHA-1 string-to-key of the pass
// phrase; the data packet holds the plaintext bytes themselves, not a literal packet.
//
// Message layout as PgpEncrypt writes it (multi-byte numbers most significant first):
//   0   A8                    old-format header, tag 10 (marker), one-byte length
//   1   03                    length 3
//   2   "PGP"                 marker body (RFC 2440 section 5.8)
//   5   C3                    new-format header, tag 3 (session key, section 5.3)
//   6   0C                    length 12
//   7   04                    packet version 4
//   8   03                    symmetric algorithm 3, CAST5 (section 9.2)
//   9   01                    string-to-key specifier 1, salted (section 3.6.1.2)
//   10  02                    hash algorithm 2, SHA-1 (section 9.4)
//   11  8 bytes               salt
//   19  A5 + 2-byte length L  old-format header, tag 9 (encrypted data, section 5.7)
//       or A6 + 4-byte L      when L exceeds 65535 (a plaintext above 65,520 bytes)
//   ..  L bytes               CFB ciphertext: 10 prefix bytes, then the plaintext filled
//                             up to whole blocks with the pad byte
//
// The reader skips every packet but tags 3 and 9, uses the last of each, and accepts only
// a salted SHA-1 string-to-key with CAST5. It reports nothing: a failure of any kind (no
// armor, a broken header, a length that runs past the data, another specifier or cipher,
// a missing packet, a wrong pass phrase) leaves the result empty.
//
// The salt and the cipher prefix come from the operating system's random source.
//
// Thread rules: no shared state.
#pragma once

#include <cstdint>

#include "crypto/pgp_cipher.h"
#include "foundation/kri_buffer.h"
#include "foundation/text_string.h"

namespace kri {

// OpenPGP packet tags (RFC 2440 section 4.3) the module names.
inline constexpr std::uint8_t kTagReserved = 0;
inline constexpr std::uint8_t kTagSessionKey = 3;
inline constexpr std::uint8_t kTagEncryptedData = 9;
inline constexpr std::uint8_t kTagMarker = 10;
inline constexpr std::uint8_t kTagLiteralData = 11;

// The armored message of plaintext under passPhrase. The pad byte of the last block is a
// space when pad is set, else 0; a version text that is not empty gives a "Version: "
// header line. The empty text when the system's random source fails.
KRIString PgpEncrypt(const KRIBuffer& plaintext, const KRIString& passPhrase,
                     const KRIString& version, bool pad);

// Sets result to the plaintext of the armored message under passPhrase, or empties it.
void PgpDecrypt(const KRIString& armored, const KRIString& passPhrase, KRIBuffer& result);

// Reads the packet header at position (RFC 2440 section 4.2): the tag, and the length of
// the body that follows. Returns the header's size in bytes and moves position past it,
// or returns 0 and leaves everything unchanged when no header can be read there: not a
// header byte, a partial body length, or a header cut off by the end of the data. A tag
// outside 0..14 and 60..63 reads as 0; an old-format indeterminate length reads as 0.
std::uint32_t ReadPacketHeader(const KRIBuffer& data, std::uint32_t& position, std::uint8_t& tag,
                               std::uint32_t& length);

// The fields of a session-key packet (RFC 2440 section 5.3) as the reader takes them: an
// algorithm above 9 reads as 0; specifier 2 or above 3 reads as 0 with nothing after it;
// a hash outside 1..7 reads as SHA-1. The salt is read for specifiers 1 and 3.
struct SessionKeyFields {
    std::uint8_t version = 0;
    std::uint8_t algorithm = 0;
    std::uint8_t specifier = 0;
    std::uint8_t hash = 0;
    KRIBuffer salt;
};

// Reads the fields of a session-key packet body that starts at position and ends before
// bodyEnd, and moves position past them. Returns false, leaving position unchanged, when
// the fields run past bodyEnd or the data.
bool ReadSessionKeyPacket(const KRIBuffer& data, std::uint32_t& position, std::uint32_t bodyEnd,
                          SessionKeyFields& fields);

}  // namespace kri

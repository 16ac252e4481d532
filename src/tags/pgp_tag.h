// kriPGP: encrypts or decrypts the text between its opening and closing tags with a pass
// phrase, in the OpenPGP message formats of crypto/pgp_message.h. Encryption replaces the
// body by an ASCII-armored message, the seed's unless format="openpgp" asks for the
// integrity-protected one; decryption replaces a message of either kind, or one written
// by another OpenPGP program, by its plaintext (a seed message comes back with up to 7
// trailing spaces of padding). A message that cannot be read gives no output: silently
// where the seed's reader failed (wrong pass phrase or damage on a seed message, no
// message at all), with an error report that says why for every other message.
//
// Parameters (first occurrence, names in any case):
//   mode                   "encryptWithPhrase" (default) or "decryptWithPhrase", any case
//   passPhrase             the pass phrase; present, even empty, it is used
//   fileLocation           read only without passPhrase, then required: a page location
//                          of a file whose lines, joined, are the pass phrase
//   suppressErrorMessages  "yes" in any case: after an error report, hand back the
//                          trimmed body and result 0
//   format                 "openpgp" in any case: encrypt to the integrity-protected
//                          message; absent or empty: the seed's message; anything
//                          else: 'MIPV'
//   requireIntegrity       "yes" in any case: refuse to decrypt messages without
//                          integrity protection, with a report
// Results: 0, also after a failed decryption; 'MIMd' for an invalid mode; 'MMRP' without
// passPhrase and fileLocation; 'MIPV' for a pass-phrase file that cannot be read or an
// invalid format; 'MUnk' when the server's random source fails while encrypting. Every
// input an error report echoes is HTML-escaped.
//
// Thread rules: no state of its own.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/request.h"

namespace kri {

// Replaces output with the tag's text; returns 0 or the result code of a reported error.
std::uint32_t PgpTag(KRIRequest& request, KRIString& output);

}  // namespace kri

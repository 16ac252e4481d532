// kriPGP: encrypts or decrypts the text between its opening and closing tags with a pass
// phrase, in the OpenPGP message format of crypto/pgp_message.h. Encryption replaces the
// body by an ASCII-armored message; decryption replaces a message by its plaintext (empty
// when the pass phrase is wrong or the body is no message this module reads; a message
// written here comes back with up to 7 trailing spaces of padding).
//
// Parameters (first occurrence, names in any case):
//   mode                   "encryptWithPhrase" (default) or "decryptWithPhrase", any case
//   passPhrase             the pass phrase; present, even empty, it is used
//   fileLocation           read only without passPhrase, then required: a page location
//                          of a file whose lines, joined, are the pass phrase
//   suppressErrorMessages  "yes" in any case: after an error report, hand back the
//                          trimmed body and result 0
// Results: 0; 'MIMd' for an invalid mode; 'MMRP' without passPhrase and fileLocation;
// 'MIPV' for a pass-phrase file that cannot be read; 'MUnk' when the server's random
// source fails while encrypting. Every input an error report echoes is HTML-escaped.
//
// Thread rules: no state of its own.
#pragma once

#include <cstdint>

#include "foundation/text_string.h"
#include "host/kri_request.h"

namespace kri {

// Replaces output with the tag's text; returns 0 or the result code of a reported error.
std::uint32_t PgpTag(KRIRequest& request, KRIString& output);

}  // namespace kri

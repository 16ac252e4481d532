/*
 * Turns the outcome of a failed decryption into a message and a piece of advice. ReportOf chooses
 * the texts by status; where an algorithm or format is unsupported, it also words the number the
 * reader left in outcome.algorithm, through the naming functions above it. These fall back to the
 * bare number, so an id they don't know still gives a usable report. No text of the message or
 * pass phrase enters a report, hence the lack of HTML escaping.
 */
#include "tags/pgp_reports.h"

#include "crypto/pgp_cipher.h"
#include "crypto/pgp_content.h"
#include "foundation/text_utilities.h"

namespace kri {
namespace {

// Shared by the reports whose remedy is a message in another form: no integrity protection, an
// unsupported key form and an unsupported version.
constexpr char kEncryptAgain[] =
    "Ask the sender to encrypt it again with a current OpenPGP program.";

// Numbered("cipher", 99) gives "cipher number 99".
KRIString Numbered(const char* what, std::uint8_t number) {
    return KRIString(what) + " number " + RadixFormat(number, 10, 1);
}

// The OpenPGP names of the algorithms the module does not have (RFC 4880 section 9).
KRIString CipherName(std::uint8_t id) {
    switch (id) {
        case 1: return "IDEA";
        case 2: return "TripleDES";
        case 4: return "Blowfish";
        case 10: return "Twofish";
        case 11: return "Camellia-128";
        case 12: return "Camellia-192";
        case 13: return "Camellia-256";
        default: return Numbered("cipher", id);
    }
}

// The numbers overlap those of CipherName: 1 is MD5 here but IDEA there. The status alone tells
// which function fits an id.
KRIString HashName(std::uint8_t id) {
    switch (id) {
        case 1: return "MD5";
        case 3: return "RIPEMD-160";
        case 12: return "SHA3-256";
        case 14: return "SHA3-512";
        default: return Numbered("hash", id);
    }
}

// The explicit KRIString gives both branches of the conditional the same type.
KRIString CompressionName(std::uint8_t id) {
    return id == kCompressionBzip2 ? KRIString("BZip2") : Numbered("compression", id);
}

}  // namespace

PgpReport ReportOf(const PgpReadOutcome& outcome) {
    // Its meaning depends on the status: a cipher, hash or compression id, a string-to-key type or
    // a version. The other cases don't use it.
    const std::uint8_t id = outcome.algorithm;
    switch (outcome.status) {
        case PgpReadStatus::kWrongPassPhrase:
            return {"The message could not be decrypted: the pass phrase is wrong.",
                    "Check the pass phrase, or the file that holds it."};
        case PgpReadStatus::kIntegrityFailed:
            return {
                "The message failed its integrity check: it was changed after it was encrypted.",
                "Its text is not shown. Ask the sender for the message again."};
        case PgpReadStatus::kNotProtected:
            return {"The message has no integrity protection, which this page requires.",
                    kEncryptAgain};
        case PgpReadStatus::kNotForPassPhrase:
            return {"The message is not encrypted with a pass phrase.",
                    "It was encrypted for a public key; only the holder of the secret key can read "
                    "it."};
        case PgpReadStatus::kUnsupportedCipher:
            return {
                KRIString("The message is encrypted with a cipher this server does not support: ") +
                    CipherName(id) + ".",
                "Ask the sender to use AES-256, AES-128 or CAST5."};
        case PgpReadStatus::kUnsupportedKeyForm:
            return {KRIString("The message turns its pass phrase into a key in a way this server "
                              "does not support (") +
                        Numbered("string-to-key type", id) + ").",
                    kEncryptAgain};
        case PgpReadStatus::kUnsupportedHash:
            return {
                KRIString(
                    "The message turns its pass phrase into a key with a hash this server does not "
                    "support: ") +
                    HashName(id) + ".",
                "Ask the sender to use SHA-256 or SHA-1."};
        case PgpReadStatus::kUnsupportedCompression:
            return {
                KRIString(
                    "The message is compressed with an algorithm this server does not support: ") +
                    CompressionName(id) + ".",
                "Ask the sender to use ZIP or ZLIB compression, or none."};
        case PgpReadStatus::kUnsupportedVersion:
            return {
                KRIString(
                    "The message uses a kind of encrypted data this server does not support (") +
                    Numbered("version", id) + ").",
                kEncryptAgain};
        case PgpReadStatus::kTooLarge:
            // Shifting by 20 divides by 1,048,576, so a limit of 67,108,864 bytes would read "64
            // MiB". The text follows the constant if that changes.
            return {KRIString("The message is too large: decompressed, it would pass ") +
                        RadixFormat(kDefaultOutputLimit >> 20, 10, 1) + " MiB.",
                    "Split the text into smaller messages."};
        case PgpReadStatus::kDamaged:
        // Any status without a case of its own also reads as damage, kOk and kNothing included, so
        // a caller must sort those two out first, as Decrypt of the tag does. A new status needs
        // its own case to get a fitting report.
        default:
            return {"The message could not be decrypted: it is damaged or incomplete.",
                    "Copy the whole message again, from its BEGIN line to its END line."};
    }
}

}  // namespace kri

#include "tags/pgp_tag.h"

#include <cstring>

#include "crypto/pgp_message.h"
#include "crypto/secure_wipe.h"
#include "files/file.h"
#include "foundation/name_key.h"
#include "foundation/text_utilities.h"
#include "host/four_char_code.h"
#include "host/host_calls.h"
#include "tags/html_escape.h"
#include "tags/pgp_reports.h"

namespace kri {
namespace {

const KRINameKey kModeKey("mode", true);
const KRINameKey kPassPhraseKey("passPhrase", true);
const KRINameKey kFileLocationKey("fileLocation", true);
const KRINameKey kSuppressKey("suppressErrorMessages", true);
const KRINameKey kFormatKey("format", true);
const KRINameKey kRequireIntegrityKey("requireIntegrity", true);
const KRINameKey kOpenPgpFormat("openpgp", true);
const KRINameKey kEncryptMode("encryptWithPhrase", true);
const KRINameKey kDecryptMode("decryptWithPhrase", true);

KRIString TrimmedBody(KRIRequest& request) {
    KRIString body = GetTagBody(request);
    TrimSet(body, kBlankSet);
    return body;
}

// Joins the lines of the file at path, without their ends, and removes blanks from the
// end of the whole (leading ones stay). False when path names no file that can be read.
bool ReadPassPhraseFile(const KRIString& path, KRIString& passPhrase) {
    const KRIFileSystemItem item(path);
    if (!item.IsFile()) return false;
    const std::unique_ptr<KRIFile> file = KRIFile::Open(item, KRIFile::Mode::kReadOnly);
    if (!file) return false;
    const std::uint64_t size = file->Size();
    while (file->Position() < size) {
        const std::uint64_t start = file->Position();
        KRIString line = file->ReadLine();
        passPhrase.Append(line);
        SecureWipe(line);
        if (file->Position() == start) break;  // the file was cut short while being read
    }
    passPhrase.TrimTrailingSet(kBlankSet);
    return true;
}

// The pass phrase from passPhrase, or from the file fileLocation names. Returns 0, or the
// result code after reporting.
std::uint32_t FindPassPhrase(KRIRequest& request, KRIString& passPhrase) {
    if (GetParameter(request, kPassPhraseKey, 0, passPhrase, KRIString())) return code::kOk;
    KRIString location;
    if (!GetRequiredParameter(request, kFileLocationKey, 0, location)) {
        return code::kMissingRequiredParameter;
    }
    if (!ResolvePagePath(request, location) || !ReadPassPhraseFile(location, passPhrase)) {
        ReportError(request, "The specified file location is not accessible.",
                    "Double check the file location.");
        return code::kInvalidParameterValue;
    }
    return code::kOk;
}

// What the parameters besides mode and the pass phrase ask for.
struct Choices {
    bool protectedFormat = false;
    bool requireIntegrity = false;
};

// Reads format and requireIntegrity; an empty format, as a form may post, is no format.
// Returns 0, or the result code after reporting.
std::uint32_t ReadChoices(KRIRequest& request, Choices& choices) {
    KRINameKey format;
    if (GetParameterKey(request, kFormatKey, 0, format, KRINameKey()) && !format.Name().IsEmpty()) {
        if (!(format == kOpenPgpFormat)) {
            ReportError(request,
                        KRIString("The value &quot;") + HtmlEscaped(format.Name()) +
                            "&quot; is an invalid format value.",
                        "Leave the format out for the classic message, or write "
                        "format=&quot;openpgp&quot;.");
            return code::kInvalidParameterValue;
        }
        choices.protectedFormat = true;
    }
    KRIString require;
    GetParameter(request, kRequireIntegrityKey, 0, require, "no");
    choices.requireIntegrity = require.Compare("yes", kCaseless) == kEqual;
    return code::kOk;
}

// Decrypts body into output. A failure the seed had stays silent; the others are
// reported, and the result stays 0 as for any failed decryption.
void Decrypt(KRIRequest& request, const KRIString& body, const KRIString& passPhrase,
             const Choices& choices, KRIString& output) {
    PgpReadOptions options;
    options.requireIntegrity = choices.requireIntegrity;
    KRIBuffer plaintext;
    const PgpReadOutcome outcome = PgpRead(body, passPhrase, options, plaintext);
    if (outcome.status == PgpReadStatus::kOk) {
        if (plaintext.Size() > 0)
            output.Assign(reinterpret_cast<const char*>(plaintext.Data()), plaintext.Size());
    } else if (outcome.status != PgpReadStatus::kNothing) {
        const PgpReport report = ReportOf(outcome);
        ReportError(request, report.message, report.explanation);
    }
}

// Encrypts body into output. Returns 0, or the result code after reporting.
std::uint32_t Encrypt(KRIRequest& request, const KRIString& body, const KRIString& passPhrase,
                      const Choices& choices, KRIString& output) {
    KRIBuffer bytes(body.Length());
    std::memcpy(bytes.Data(), body.CStr(), body.Length());
    output = choices.protectedFormat ? PgpEncryptProtected(bytes, passPhrase)
                                     : PgpEncrypt(bytes, passPhrase, KRIString(), true);
    if (output.IsEmpty()) {
        ReportError(request, "The text could not be encrypted: the server's random source failed.",
                    "Try the page again later; the server's operating system may need attention.");
        return code::kUnknownError;
    }
    return code::kOk;
}

// Encrypts or decrypts the trimmed body into output. Returns 0, or the result code after
// reporting.
std::uint32_t Transform(KRIRequest& request, const KRINameKey& mode, const KRIString& passPhrase,
                        const Choices& choices, KRIString& output) {
    const KRIString body = TrimmedBody(request);
    if (body.IsEmpty()) return code::kOk;
    if (mode == kDecryptMode) {
        Decrypt(request, body, passPhrase, choices, output);
        return code::kOk;
    }
    return Encrypt(request, body, passPhrase, choices, output);
}

// Wipes a pass phrase when the scope that holds it ends, on every return path.
class WipedOnExit {
 public:
    explicit WipedOnExit(KRIString& secret) : secret_(secret) {}
    WipedOnExit(const WipedOnExit&) = delete;
    WipedOnExit& operator=(const WipedOnExit&) = delete;
    ~WipedOnExit() { SecureWipe(secret_); }

 private:
    KRIString& secret_;
};

std::uint32_t Run(KRIRequest& request, const KRINameKey& mode, KRIString& output) {
    if (!(mode == kEncryptMode) && !(mode == kDecryptMode)) {
        ReportError(request,
                    KRIString("The value &quot;") + HtmlEscaped(mode.Name()) +
                        "&quot; is an invalid mode value.",
                    "Please provide a valid mode value.");
        return code::kInvalidMode;
    }
    Choices choices;
    std::uint32_t result = ReadChoices(request, choices);
    if (result != code::kOk) return result;
    KRIString passPhrase;
    const WipedOnExit wipe(passPhrase);
    result = FindPassPhrase(request, passPhrase);
    if (result != code::kOk) return result;
    return Transform(request, mode, passPhrase, choices, output);
}

}  // namespace

std::uint32_t PgpTag(KRIRequest& request, KRIString& output) {
    KRINameKey mode;
    GetParameterKey(request, kModeKey, 0, mode, kEncryptMode);
    KRIString suppress;
    GetParameter(request, kSuppressKey, 0, suppress, "no");
    const std::uint32_t result = Run(request, mode, output);
    if (result != code::kOk && suppress.Compare("yes", kCaseless) == kEqual) {
        output = TrimmedBody(request);
        return code::kOk;
    }
    return result;
}

}  // namespace kri

/*
 * Makes and checks the tokens of status reports. LoadReportSecret supplies the key, publishing a
 * new one if the file is absent, and ReportToken signs the fields and the attempt with it.
 * TokenAttempt checks only the form of a token and reads its number; it takes a comparison with a
 * recomputed token, through SameToken, to show that the digits belong to the fields.
 */
#include "mail/report_token.h"

#include <random>

#include "crypto/secure_wipe.h"
#include "files/file_calls.h"
#include "files/join_path.h"
#include "foundation/text_utilities.h"
#include "mail/hmac_sha1.h"

namespace kri {
namespace {

// Writes a new secret to a file of its own and moves it under the shared name. Losing
// the race to another writer is fine: its secret is the one everybody reads.
void PublishNewSecret(const KRIString& path) {
    std::random_device entropy;
    std::uint8_t secret[kReportSecretSize];
    for (std::uint8_t& byte : secret) byte = std::uint8_t(entropy());
    // The random suffix gives concurrent writers separate files. The move comes after the complete
    // write, so a reader that finds the shared name does not meet a half-written secret.
    const KRIString temporary =
        path + "." + RadixFormat(entropy(), 16, 8) + RadixFormat(entropy(), 16, 8);
    const bool written = files::CreatePrivateFile(temporary, secret, sizeof secret);
    SecureWipe(secret, sizeof secret);
    if (!written || !files::Move(temporary, path)) files::RemoveFile(temporary);
}

constexpr char kAttemptName[] = "Attempt";
constexpr char kAttemptEnd = '-';
constexpr std::uint32_t kMaxAttemptDigits = 9;
constexpr std::uint32_t kMacDigits = 2 * kSha1DigestSize;

void AppendNetstring(KRIString& out, const KRIString& bytes) {
    // The length counts bytes, so "To" becomes "2:To," and a comma inside a value cannot be taken
    // for its end.
    out += RadixFormat(bytes.Length(), 10, 1) + ":" + bytes + ",";
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool LoadReportSecret(const KRIString& folder, std::uint8_t secret[kReportSecretSize]) {
    KRIString path;
    if (!files::JoinPath(folder, kReportSecretFileName, path)) return false;
    // Publishing reports no result: whether it worked, failed or lost a race, the read below
    // decides, and the caller gets the bytes of the shared file.
    if (!files::Exists(path)) PublishNewSecret(path);
    return files::ReadExactly(path, secret, kReportSecretSize);
}

KRIString ReportToken(const ReportField* fields, std::uint32_t count, std::uint32_t attempt,
                      const std::uint8_t secret[kReportSecretSize]) {
    const KRIString attemptText = RadixFormat(attempt, 10, 1);
    KRIString message;
    for (std::uint32_t i = 0; i < count; ++i) {
        AppendNetstring(message, fields[i].name);
        AppendNetstring(message, fields[i].value);
    }
    AppendNetstring(message, kAttemptName);
    AppendNetstring(message, attemptText);
    std::uint8_t mac[kSha1DigestSize];
    HmacSha1(secret, kReportSecretSize, reinterpret_cast<const std::uint8_t*>(message.CStr()),
             message.Length(), mac);
    KRIString digits;
    for (std::uint8_t byte : mac) digits += RadixFormat(byte, 16, 2);
    // TokenAttempt takes only lower-case letters, so the digits must be brought to that form here.
    digits.ToLower();
    return attemptText + KRIString(kAttemptEnd) + digits;
}

bool TokenAttempt(const KRIString& token, std::uint32_t& attempt) {
    std::uint32_t end = 0;
    // Nine digits give at most 999999999, so value cannot overflow 32 bits below. Refusing a
    // leading zero also refuses attempt 0. For "12-" the length must be 2 + 1 + 40 = 43.
    if (!token.Find(kAttemptEnd, 0, UINT32_MAX, 0, end) || end == 0 || end > kMaxAttemptDigits ||
        token.CharAt(0) == '0' || token.Length() != end + 1 + kMacDigits)
        return false;
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < end; ++i) {
        const char c = token.CharAt(i);
        if (c < '0' || c > '9') return false;
        value = value * 10 + std::uint32_t(c - '0');
    }
    for (std::uint32_t i = end + 1; i < token.Length(); ++i)
        if (!IsLowerHex(token.CharAt(i))) return false;
    // Stored only after every check has passed, so a refused token leaves the caller's value
    // untouched.
    attempt = value;
    return true;
}

bool SameToken(const KRIString& a, const KRIString& b) {
    if (a.Length() != b.Length()) return false;
    unsigned difference = 0;
    for (std::uint32_t i = 0; i < a.Length(); ++i)
        difference |= unsigned(a.CharAt(i) ^ b.CharAt(i));
    return difference == 0;
}

}  // namespace kri

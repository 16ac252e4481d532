// The token that proves a status report comes from this module's own mail threads, and
// which attempt of its message it reports: the attempt number in decimal, "-", and 40
// lower-case hexadecimal digits of an HMAC-SHA-1 over the report's other fields in the
// order they are posted (the token is the last field, status_report.h) followed by the
// attempt, keyed with a secret kept in a file of the log folder. The file is made with
// owner-only permissions on first use and read on every use, so every server process
// and every restart shares one secret. The failed-mail log recomputes the token over the
// fields it received and the attempt the token names, compares with SameToken, and then
// acts only when the attempt is the one its record expects next: a report posted a
// second time, by a retry or by anybody who captured it, changes nothing.
//
// The fields enter the HMAC as netstrings ("<length>:<bytes>,"), name then value, and
// the attempt as one more pair named "Attempt", so no two different field lists or
// attempts give the same input.
//
// Thread rules: every function may be called from any thread; the secret file is made
// by publishing a complete temporary file under its name, so concurrent first uses,
// also from different processes, all end up reading the same secret.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text_string.h"

namespace kri {

inline constexpr std::size_t kReportSecretSize = 32;
inline constexpr char kReportSecretFileName[] = "report_secret.key";

struct ReportField {
    KRIString name;
    KRIString value;
};

// Reads the secret of folder, making it first when the file does not exist. False when
// it can be neither read nor made, or the file does not hold exactly a secret's bytes.
bool LoadReportSecret(const KRIString& folder, std::uint8_t secret[kReportSecretSize]);

// The token over count fields and the attempt (1 or more).
KRIString ReportToken(const ReportField* fields, std::uint32_t count, std::uint32_t attempt,
                      const std::uint8_t secret[kReportSecretSize]);

// The attempt a token names. False unless the token is 1 to 9 decimal digits without a
// leading zero, "-" and 40 lower-case hexadecimal digits, and nothing else.
bool TokenAttempt(const KRIString& token, std::uint32_t& attempt);

// Compares two tokens in time that does not depend on where they differ.
bool SameToken(const KRIString& a, const KRIString& b);

}  // namespace kri

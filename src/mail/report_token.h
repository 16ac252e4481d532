// The token that proves a status report comes from this module's own mail threads: an
// HMAC-SHA-1 over the report's other fields in the order they are posted (the token is
// the last field, status_report.h), keyed with a secret kept in a file of the log
// folder. The file is made with owner-only permissions on first use and read on every
// use, so every server process and every restart shares one secret. The failed-mail
// log recomputes the token over the fields it received and compares with SameToken.
//
// The fields enter the HMAC as netstrings ("<length>:<bytes>,"), name then value, so no
// two different field lists give the same input.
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
inline constexpr char kReportTokenField[] = "Token";

struct ReportField {
    KRIString name;
    KRIString value;
};

// Reads the secret of folder, making it first when the file does not exist. False when
// it can be neither read nor made, or the file does not hold exactly a secret's bytes.
bool LoadReportSecret(const KRIString& folder, std::uint8_t secret[kReportSecretSize]);

// The token over count fields: 40 lower-case hexadecimal digits.
KRIString ReportToken(const ReportField* fields, std::uint32_t count,
                      const std::uint8_t secret[kReportSecretSize]);

// Compares two tokens in time that does not depend on where they differ.
bool SameToken(const KRIString& a, const KRIString& b);

}  // namespace kri

/*
 * Rebuilds the token of a posted report from its other fields and the log folder's secret, and
 * accepts the report only if both tokens match.
 */
#include "tags/report_authenticity.h"

#include <vector>

#include "crypto/secure_wipe.h"
#include "host/host_calls.h"
#include "mail/report_token.h"
#include "mail/status_report_format.h"

namespace kri {

bool IsAuthenticReport(KRIRequest& request, const KRIString& logFolder, std::uint32_t& attempt) {
    std::vector<ReportField> fields;
    KRIString token;
    bool sealed = false;
    KRIString name, value;
    for (std::uint32_t position = 0; GetPostArgumentAt(request, position, name, value);
         ++position) {
        // Only the first token field is set apart; a second one joins the hashed fields and so
        // changes the expected token.
        if (name == status_report::kToken && !sealed) {
            token = value;
            sealed = true;
        } else {
            fields.push_back({name, value});
        }
    }
    std::uint32_t named = 0;
    if (!TokenAttempt(token, named)) return false;
    std::uint8_t secret[kReportSecretSize];
    const bool loaded = LoadReportSecret(logFolder, secret);
    const bool authentic =
        loaded &&
        SameToken(ReportToken(fields.data(), std::uint32_t(fields.size()), named, secret), token);
    // Runs on every path after the load, matched or not.
    SecureWipe(secret, sizeof secret);
    if (authentic) attempt = named;
    return authentic;
}

}  // namespace kri

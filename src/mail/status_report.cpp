#include "mail/status_report.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "crypto/secure_wipe.h"
#include "mail/mail_threads.h"
#include "net/http_request.h"

namespace kri {
namespace {

constexpr std::uint32_t kPauseSliceMs = 100;

// Sleeps ms milliseconds unless a stop is requested first. False when it was.
bool PauseUnlessStopped(std::uint32_t ms) {
    for (std::uint32_t slept = 0; slept < ms; slept += kPauseSliceMs) {
        if (MailStopRequested()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kPauseSliceMs, ms - slept)));
    }
    return !MailStopRequested();
}

}  // namespace

void StatusReport::Add(const char* name, const KRIString& value) {
    fields_.push_back({name, value});
}

void StatusReport::Seal(const KRIString& logFolder, std::uint32_t attempt) {
    std::uint8_t secret[kReportSecretSize];
    KRIString token;
    if (LoadReportSecret(logFolder, secret))
        token = ReportToken(fields_.data(), std::uint32_t(fields_.size()), attempt, secret);
    SecureWipe(secret, sizeof secret);
    Add(status_report::kToken, token);
}

bool StatusReport::Post(const KRIString& address) const {
    std::uint32_t pause = CurrentMailTimings().reportRetryPauseMs;
    for (std::uint32_t attempt = 1;; ++attempt, pause *= 2) {
        if (PostOnce(address)) return true;
        if (attempt == kAttempts || !PauseUnlessStopped(pause)) return false;
    }
}

bool StatusReport::PostOnce(const KRIString& address) const {
    KRIHttpRequest request;
    request.SetAddress(address);
    request.SetMethod(KRIHttpRequest::kPost);
    for (const ReportField& field : fields_) request.AddFormField(field.name, field.value);
    // The client follows a redirect only within the same server; a redirect elsewhere is
    // answered as it stands, no 2xx, and tried again like any other failure.
    return request.Perform(true) && request.StatusCode() >= 200 && request.StatusCode() <= 299;
}

}  // namespace kri

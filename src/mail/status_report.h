// StatusReport: the form a mail thread posts to the module's administration action to
// say how a message fared: "MessageID" and "Status" ("F" failed, "S" a resend went
// through), for a failure also the message's fields and "Info", and last the "Token"
// over all of them (report_token.h).
//
// A report that cannot be delivered (no connection, no response, a 5xx status) is
// tried again after a pause that doubles each time: four more attempts, 30 seconds of
// pauses in all with the default timings, fewer when the module is being unloaded. A
// report whose answer comes too late is sent again, so a receiver may see one twice.
//
// Thread rules: one report is used by one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text_string.h"
#include "mail/report_token.h"

namespace kri {

class StatusReport {
 public:
    static constexpr std::uint32_t kAttempts = 5;

    void Add(const char* name, const KRIString& value);
    // Appends the "Token" field, keyed with the secret of logFolder; the token is empty
    // when no secret can be had, which the receiving side refuses.
    void Seal(const KRIString& logFolder);
    // Posts the fields to address, following redirects. True once a server took it.
    bool Post(const KRIString& address) const;

    const std::vector<ReportField>& Fields() const { return fields_; }

 private:
    bool PostOnce(const KRIString& address) const;

    std::vector<ReportField> fields_;
};

}  // namespace kri

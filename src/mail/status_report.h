// StatusReport: the form a mail thread posts to the module's administration action to
// say how a message fared, in the format of status_report_format.h: the message's id
// and status, for a failure also the message's fields and why it failed, and last the
// token over all of them and the message's attempt number (report_token.h).
//
// A report that is not answered with a 2xx status (no connection, no response, an
// error, a redirect) is tried again after a pause that doubles each time: four more
// attempts, 30 seconds of pauses in all with the default timings, cut short when the
// module is being unloaded. A report whose answer comes too late is sent again, so a
// receiver may see one twice; the token's attempt number makes the second one change
// nothing.
//
// Thread rules: one report is used by one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text_string.h"
#include "mail/report_token.h"
#include "mail/status_report_format.h"

namespace kri {

class StatusReport {
 public:
    static constexpr std::uint32_t kAttempts = 5;

    void Add(const char* name, const KRIString& value);
    // Appends the token field for the given attempt of the message, keyed with the
    // secret of logFolder; the token is empty when no secret can be had, which the
    // receiving side refuses.
    void Seal(const KRIString& logFolder, std::uint32_t attempt);
    // Posts the fields to address, following redirects within its server only. True once
    // a server answered it with a 2xx status.
    bool Post(const KRIString& address) const;

    const std::vector<ReportField>& Fields() const { return fields_; }

 private:
    bool PostOnce(const KRIString& address) const;

    std::vector<ReportField> fields_;
};

}  // namespace kri

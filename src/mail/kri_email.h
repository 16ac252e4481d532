// KRIEmail: one outgoing message and the thread that delivers it. Run composes the
// message (or rebuilds a stored one for a resend), talks SMTP to the mail server and
// settles the outcome:
//  - delivered: a resend deletes its stored file and reports "S"; a new message is not
//    reported;
//  - failed: the message is stored in the log folder (a resend replaces its own file)
//    and reported "F" with the outcome as "Info", also when it could not be stored
//    ("Info" then says so). Without a log folder or report address nothing is kept.
// A resend whose file cannot be read sends nothing and reports "S", which clears its
// log record.
//
// Thread rules: built by one thread with copies of every field, then owned by its own
// thread (KRIThread); shares nothing with the page that made it.
#pragma once

#include <cstddef>

#include "mail/kri_thread.h"
#include "mail/mail_fields.h"

class KRIEmail : public KRIThread {
 public:
    // The whole delivery was measured at 6.6 KB of stack (11 KB with the address
    // sanitizer), and at 13 KB when the name lookup goes to a DNS server; 24 KB would
    // leave too thin a margin for resolver and system library variations, so 64 KB.
    // tests/mail measures it again (the mail driver's --measure-stack).
    static constexpr std::size_t kStackBytes = 65536;

    explicit KRIEmail(const KRIMailFields& fields) : KRIThread(kStackBytes), fields_(fields) {}
    ~KRIEmail() override = default;

 protected:
    void Run() override;

 private:
    // The DATA to send; false for a resend whose stored file cannot be read.
    bool Compose(KRIString& data) const;
    void StoreAndReportFailure(const KRIString& data, const KRIString& outcome) const;
    void ReportResent() const;

    const KRIMailFields fields_;
};

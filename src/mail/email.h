// KRIEmail: one outgoing message and its delivery, run by a thread of the delivery pool
// (delivery_pool.h). Run reads the login's files (login_files.h), delivers the composed
// data by SMTP and settles the outcome:
//  - delivered: the outbox entry is removed; a resend also deletes its stored file and
//    reports "S";
//  - failed: the message is stored in the log folder (a resend replaces its own file),
//    the entry removed, and the failure reported "F" with the outcome as "Info", also
//    when it could not be stored ("Info" then says so);
//  - cut short because the module is being unloaded: the entry stays in the outbox, and
//    the next start delivers it again.
// The entry leaves the outbox only once the outcome is kept elsewhere, so a crash at any
// step loses nothing; it may at worst deliver a message a second time when the server
// took the data just before the crash (the mail is sent at least once, as mail transfer
// agents do). A message that could not be put in the outbox is delivered from memory
// the same way, and stored when it fails if it can be then.
//
// Reports carry the message's attempt number in their token, so the failed-mail log
// counts each attempt once however often a report is posted (report_token.h).
//
// Thread rules: built by one thread, then run by one pool thread; shares nothing with
// the page that made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/object.h"
#include "mail/outbox.h"
#include "mail/outbox_entry.h"

class KRIEmail : public KRIObject {
 public:
    // The whole delivery was measured at 6.6 KB of stack (11 KB with the address
    // sanitizer), and at 13 KB when the name lookup goes to a DNS server; 24 KB would
    // leave too thin a margin for resolver and system library variations, so 64 KB.
    // tests/mail measures it again (the mail driver's --measure-stack).
    static constexpr std::size_t kStackBytes = 65536;

    // A message held in memory only.
    explicit KRIEmail(const kri::OutboxEntry& entry) : entry_(entry) {}
    ~KRIEmail() override = default;
    KRIEmail(const KRIEmail&) = delete;
    KRIEmail& operator=(const KRIEmail&) = delete;

    // The message waiting in the outbox file at path of logFolder, claimed for this
    // delivery alone. Null when it is gone, claimed by another delivery, or damaged
    // (then it is set aside, never tried again).
    static std::unique_ptr<KRIEmail> FromOutbox(const KRIString& path, const KRIString& logFolder);

    // Delivers and settles the message, as above.
    void Run();

    std::uint32_t DataBytes() const { return entry_.data.Length(); }

 private:
    KRIString Deliver() const;
    void StoreAndReportFailure(const KRIString& outcome);
    void ReportResent() const;

    kri::OutboxEntry entry_;
    kri::OutboxClaim claim_;  // holds the outbox entry; none for a message held in memory
};

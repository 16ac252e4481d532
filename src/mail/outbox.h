// The outbox: the folder "outbox" inside the log folder, where every message the module
// accepted waits, one file per message (outbox_entry.h), until its delivery is settled.
// A message is written there, whole and flushed to disk, before its delivery starts,
// and leaves only once the server took it (or once it failed and went to the failed-mail
// log), so neither a crash nor an unload loses it.
//
// A new message's file is named by 16 random hexadecimal digits; a resend's file by the
// stored message's own name, so that a second resend of one message while the first
// runs finds the name taken and changes nothing. Both names end in ".out".
//
// A delivery claims its file (OutboxClaim) for as long as it runs: an exclusive lock that
// the system drops when the process ends, so another server process sharing the folder,
// or a restarted one resuming it, never delivers a message that is being delivered.
//
// The folders are made owner-only (0700) when missing. Every function fails for an empty
// log folder.
//
// Thread rules: every function may be called from any thread; a claim is used by one
// thread.
#pragma once

#include <vector>

#include "files/file_reader.h"
#include "foundation/text_string.h"
#include "mail/outbox_entry.h"

namespace kri {

inline constexpr char kOutboxFolderName[] = "outbox";

// The path of the outbox of logFolder; false when logFolder is empty.
bool OutboxFolder(const KRIString& logFolder, KRIString& outbox);

enum class OutboxAdd {
    kAdded,
    kTaken,   // a resend of this message is waiting or running already
    kFailed,  // the folder or the file could not be made or written
};

// Writes entry into the outbox of entry.fields.logFolder, making the folders when
// missing; path gets the file's path.
OutboxAdd AddToOutbox(const OutboxEntry& entry, KRIString& path);

// The paths of the entries waiting in the outbox of logFolder, in no particular order,
// at most limit of them. Removes the temporaries that a crashed writer left there and in
// the log folder.
std::vector<KRIString> ListOutbox(const KRIString& logFolder, std::size_t limit);

// Removes the resend of the stored message name that waits in the outbox of logFolder,
// unless a delivery holds it already. True when none waits any more.
bool CancelWaitingResend(const KRIString& logFolder, const KRIString& name);

// One delivery's hold on its entry file.
class OutboxClaim {
 public:
    OutboxClaim() = default;
    // Releases the claim, leaving the entry for a later delivery.
    ~OutboxClaim();
    OutboxClaim(const OutboxClaim&) = delete;
    OutboxClaim& operator=(const OutboxClaim&) = delete;

    // Claims the entry at path and reads its text. False when it is gone or claimed by
    // another delivery.
    bool Take(const KRIString& path, KRIString& text);

    // Deletes the entry and ends the claim: its delivery is settled.
    void Remove();

    // Ends the claim and sets the entry aside under its name and ".bad", where no
    // delivery takes it again: its text cannot be read as an entry.
    void SetAside();

 private:
    void Release();

    files::FileReader file_;
    KRIString path_;
};

}  // namespace kri

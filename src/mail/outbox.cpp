#include "mail/outbox.h"

#include <random>

#include "files/file_calls.h"
#include "files/join_path.h"
#include "foundation/text_utilities.h"
#include "mail/staged_file.h"

namespace kri {
namespace {

constexpr char kEntryEnd[] = ".out";
constexpr char kSetAsideEnd[] = ".bad";
// New entries draw a fresh random name when one is taken; a few draws always do.
constexpr int kNameDraws = 8;
// A writer that has not finished its temporary in an hour has died.
constexpr std::int64_t kStaleTemporarySeconds = 3600;
// Larger than any message the tag can make; a larger file is no entry of ours.
constexpr std::uint64_t kMaxEntryBytes = 1u << 30;

KRIString NewEntryName() {
    std::random_device entropy;
    return RadixFormat(entropy(), 16, 8) + RadixFormat(entropy(), 16, 8) + kEntryEnd;
}

}  // namespace

bool OutboxFolder(const KRIString& logFolder, KRIString& outbox) {
    return files::JoinPath(logFolder, kOutboxFolderName, outbox);
}

OutboxAdd AddToOutbox(const OutboxEntry& entry, KRIString& path) {
    const KRIString& logFolder = entry.fields.logFolder;
    KRIString outbox, text;
    if (!OutboxFolder(logFolder, outbox) || !EncodeOutboxEntry(entry, text) ||
        !HaveOwnerOnlyFolder(logFolder) || !HaveOwnerOnlyFolder(outbox))
        return OutboxAdd::kFailed;
    StagedFile staged;
    if (!staged.Write(outbox, text)) return OutboxAdd::kFailed;
    const bool resend = !entry.fields.messageFile.IsEmpty();
    for (int draw = 0; draw < (resend ? 1 : kNameDraws); ++draw) {
        const KRIString name = resend ? entry.fields.messageFile + kEntryEnd : NewEntryName();
        if (staged.MoveTo(name)) {
            files::JoinPath(outbox, name, path);
            return OutboxAdd::kAdded;
        }
        files::JoinPath(outbox, name, path);
        if (resend && files::Exists(path)) return OutboxAdd::kTaken;
    }
    return OutboxAdd::kFailed;
}

std::vector<KRIString> ListOutbox(const KRIString& logFolder, std::size_t limit) {
    std::vector<KRIString> entries;
    KRIString outbox;
    if (!OutboxFolder(logFolder, outbox)) return entries;
    RemoveStaleTemporaries(logFolder, kStaleTemporarySeconds);
    RemoveStaleTemporaries(outbox, kStaleTemporarySeconds);
    KRIString path;
    files::ListFolder(outbox, [&](const KRIString& name, bool isFolder) {
        if (entries.size() >= limit) return false;
        if (!isFolder && name.EndsWith(kEntryEnd) && files::JoinPath(outbox, name, path))
            entries.push_back(path);
        return true;
    });
    return entries;
}

bool CancelWaitingResend(const KRIString& logFolder, const KRIString& name) {
    KRIString outbox, path, text;
    if (!OutboxFolder(logFolder, outbox) || !files::JoinPath(outbox, name + kEntryEnd, path))
        return false;
    OutboxClaim claim;
    if (claim.Take(path, text)) claim.Remove();
    return !files::Exists(path);
}

OutboxClaim::~OutboxClaim() { Release(); }

bool OutboxClaim::Take(const KRIString& path, KRIString& text) {
    Release();
    // A file removed by the delivery that held it just before this claim was granted
    // is settled already: it no longer has its name.
    if (!file_.OpenExclusive(path) || !files::Exists(path) ||
        !file_.ReadAll(text, kMaxEntryBytes)) {
        file_.Close();
        return false;
    }
    path_ = path;
    return true;
}

void OutboxClaim::Remove() {
    if (!file_.IsOpen()) return;
    // POSIX removes a file that is open; Windows only once it is closed. Either way the
    // name goes while no other delivery can have taken it.
    if (files::RemoveFile(path_)) {
        file_.Close();
    } else {
        file_.Close();
        files::RemoveFile(path_);
    }
    path_.Clear();
}

void OutboxClaim::SetAside() {
    if (!file_.IsOpen()) return;
    const KRIString aside = path_ + kSetAsideEnd;
    if (!files::Move(path_, aside)) {
        file_.Close();
        files::Move(path_, aside);
    }
    Release();
}

void OutboxClaim::Release() {
    file_.Close();
    path_.Clear();
}

}  // namespace kri

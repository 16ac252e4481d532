#include "mail/outbox.h"

#include <random>

#include "files/system_path.h"
#include "foundation/text_utilities.h"
#include "mail/folder_path.h"
#include "mail/staged_file.h"
#include "platform/file_system.h"

namespace kri {
namespace {

namespace fs = platform;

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
    return FolderPath(logFolder, kOutboxFolderName, outbox);
}

OutboxAdd AddToOutbox(const OutboxEntry& entry, KRIString& path) {
    const KRIString& logFolder = entry.fields.logFolder;
    KRIString outbox, text;
    if (!OutboxFolder(logFolder, outbox) || !EncodeOutboxEntry(entry, text) || !HaveOwnerOnlyFolder(logFolder) ||
        !HaveOwnerOnlyFolder(outbox))
        return OutboxAdd::kFailed;
    StagedFile staged;
    if (!staged.Write(outbox, text)) return OutboxAdd::kFailed;
    const bool resend = !entry.fields.messageFile.IsEmpty();
    for (int draw = 0; draw < (resend ? 1 : kNameDraws); ++draw) {
        const KRIString name = resend ? entry.fields.messageFile + kEntryEnd : NewEntryName();
        if (staged.MoveTo(name)) {
            FolderPath(outbox, name, path);
            return OutboxAdd::kAdded;
        }
        FolderPath(outbox, name, path);
        fs::ItemStatus status;
        if (resend && fs::ReadItemStatus(SystemPath(path), status)) return OutboxAdd::kTaken;
    }
    return OutboxAdd::kFailed;
}

std::vector<KRIString> ListOutbox(const KRIString& logFolder, std::size_t limit) {
    std::vector<KRIString> entries;
    KRIString outbox;
    if (!OutboxFolder(logFolder, outbox)) return entries;
    RemoveStaleTemporaries(logFolder, kStaleTemporarySeconds);
    RemoveStaleTemporaries(outbox, kStaleTemporarySeconds);
    fs::FolderReader reader(SystemPath(outbox));
    fs::FolderEntry found;
    KRIString path;
    while (entries.size() < limit && reader.Next(found)) {
        const KRIString name(found.name);
        if (!found.isFolder && name.EndsWith(kEntryEnd) && FolderPath(outbox, name, path))
            entries.push_back(path);
    }
    return entries;
}

bool CancelWaitingResend(const KRIString& logFolder, const KRIString& name) {
    KRIString outbox, path, text;
    if (!OutboxFolder(logFolder, outbox) || !FolderPath(outbox, name + kEntryEnd, path)) return false;
    OutboxClaim claim;
    if (claim.Take(path, text)) claim.Remove();
    fs::ItemStatus status;
    return !fs::ReadItemStatus(SystemPath(path), status);
}

OutboxClaim::~OutboxClaim() { Release(); }

bool OutboxClaim::Take(const KRIString& path, KRIString& text) {
    Release();
    file_ = fs::OpenFile(SystemPath(path), fs::FileAccess::kRead, fs::FileCreation::kOpenExisting,
                         fs::FileSharing::kNone);
    std::uint64_t size = 0;
    fs::ItemStatus status;
    // A file removed by the delivery that held it just before this claim was granted
    // is settled already: it no longer has its name.
    bool ok = file_.IsValid() && fs::ReadItemStatus(SystemPath(path), status) && fs::FileSize(file_, size) &&
              size < kMaxEntryBytes;
    if (ok) {
        char* bytes = text.GetBuffer(std::uint32_t(size));
        ok = bytes && fs::ReadAt(file_, 0, bytes, std::size_t(size)) == std::ptrdiff_t(size);
        text.ReleaseBuffer(ok ? std::int32_t(size) : 0);
    }
    if (!ok) {
        fs::Close(file_);
        return false;
    }
    path_ = path;
    return true;
}

void OutboxClaim::Remove() {
    if (!file_.IsValid()) return;
    // POSIX removes a file that is open; Windows only once it is closed. Either way the
    // name goes while no other delivery can have taken it.
    if (fs::RemoveFile(SystemPath(path_))) {
        fs::Close(file_);
    } else {
        fs::Close(file_);
        fs::RemoveFile(SystemPath(path_));
    }
    path_.Clear();
}

void OutboxClaim::SetAside() {
    if (!file_.IsValid()) return;
    const KRIString aside = path_ + kSetAsideEnd;
    if (!fs::MoveItem(SystemPath(path_), SystemPath(aside))) {
        fs::Close(file_);
        fs::MoveItem(SystemPath(path_), SystemPath(aside));
    }
    Release();
}

void OutboxClaim::Release() {
    fs::Close(file_);
    path_.Clear();
}

}  // namespace kri

#include "mail/message_store.h"

#include "files/system_path.h"
#include "mail/folder_path.h"
#include "mail/message_file_name.h"
#include "mail/staged_file.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kri {
namespace {

namespace fs = platform;

// Enough to step past every file stored within the same moment, few enough to end
// quickly on a folder that refuses every file.
constexpr int kNameAttempts = 1000;
// A replacement may find its name taken again by another delivery between the removal
// and the move; it tries again a few times.
constexpr int kReplaceAttempts = 3;

bool Exists(const KRIString& path) {
    fs::ItemStatus status;
    return fs::ReadItemStatus(SystemPath(path), status);
}

}  // namespace

KRIString StoreNewMessage(const KRIString& logFolder, const KRIString& data) {
    StagedFile staged;
    if (logFolder.IsEmpty() || !HaveOwnerOnlyFolder(logFolder) || !staged.Write(logFolder, data + "\r\n"))
        return KRIString();
    MessageFileName name;
    KRIString path;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, name.Next()) {
        if (staged.MoveTo(name.Text())) return name.Text();
        FolderPath(logFolder, name.Text(), path);
        if (!Exists(path)) break;
    }
    return KRIString();
}

bool ReplaceStoredMessage(const KRIString& logFolder, const KRIString& name, const KRIString& data) {
    KRIString path;
    StagedFile staged;
    if (!FolderPath(logFolder, name, path) || !staged.Write(logFolder, data + "\r\n")) return false;
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
        fs::RemoveFile(SystemPath(path));
        if (staged.MoveTo(name)) return true;
    }
    return false;
}

bool ReadStoredMessage(const KRIString& logFolder, const KRIString& name, KRIString& content) {
    KRIString path;
    if (!FolderPath(logFolder, name, path)) return false;
    fs::FileHandle file = fs::OpenFile(SystemPath(path), fs::FileAccess::kRead, fs::FileCreation::kOpenExisting,
                                       fs::FileSharing::kReaders);
    std::uint64_t size = 0;
    bool ok = file.IsValid() && fs::FileSize(file, size) && size < UINT32_MAX / 2;
    if (ok) {
        char* bytes = content.GetBuffer(std::uint32_t(size));
        ok = bytes && fs::ReadAt(file, 0, bytes, std::size_t(size)) == std::ptrdiff_t(size);
        content.ReleaseBuffer(ok ? std::int32_t(size) : 0);
    }
    fs::Close(file);
    return ok;
}

bool DeleteStoredMessage(const KRIString& logFolder, const KRIString& name) {
    KRIString path;
    return FolderPath(logFolder, name, path) && fs::RemoveFile(SystemPath(path));
}

}  // namespace kri

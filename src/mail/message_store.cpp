#include "mail/message_store.h"

#include <mutex>
#include <new>

#include "files/system_path.h"
#include "mail/folder_path.h"
#include "mail/message_file_name.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kri {
namespace {

namespace fs = platform;

// Enough to step past every file stored within the same moment, few enough to end
// quickly on a folder that refuses every file.
constexpr int kNameAttempts = 1000;
constexpr char kReplacementSuffix[] = ".new";

// Built in static storage and never destroyed, like the thread register: a thread may
// still store a message while the module's statics are torn down.
std::mutex& NameLock() {
    alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
    static std::mutex* lock = new (storage) std::mutex;
    return *lock;
}

bool Exists(const KRIString& path) {
    fs::ItemStatus status;
    return fs::ReadItemStatus(SystemPath(path), status);
}

bool WriteAll(fs::FileHandle file, const KRIString& data) {
    const KRIString content = data + "\r\n";
    return fs::WriteAt(file, 0, content.CStr(), content.Length()) == std::ptrdiff_t(content.Length());
}

// Creates path new, readable by the server's account alone (stored mail holds addresses
// and bodies), and writes data into it; a file that could not be written whole is
// removed again.
bool CreateWithContent(const KRIString& path, const KRIString& data) {
    fs::FileHandle file = fs::OpenFile(SystemPath(path), fs::FileAccess::kWrite, fs::FileCreation::kCreateNew,
                                       fs::FileSharing::kNone, fs::FilePermissions::kOwnerOnly);
    if (!file.IsValid()) return false;
    const bool written = WriteAll(file, data);
    fs::Close(file);
    if (!written) fs::RemoveFile(SystemPath(path));
    return written;
}

}  // namespace

KRIString StoreNewMessage(const KRIString& logFolder, const KRIString& data) {
    if (logFolder.IsEmpty()) return KRIString();
    if (!Exists(logFolder)) fs::MakeFolder(SystemPath(logFolder), fs::FolderPermissions::kOwnerOnly);
    std::lock_guard<std::mutex> hold(NameLock());
    MessageFileName name;
    KRIString path;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, name.Next()) {
        FolderPath(logFolder, name.Text(), path);
        if (CreateWithContent(path, data)) return name.Text();
        if (!Exists(path)) break;
    }
    return KRIString();
}

bool ReplaceStoredMessage(const KRIString& logFolder, const KRIString& name, const KRIString& data) {
    KRIString path;
    if (!FolderPath(logFolder, name, path)) return false;
    const KRIString replacement = path + kReplacementSuffix;
    fs::RemoveFile(SystemPath(replacement));
    if (!CreateWithContent(replacement, data)) return false;
    fs::RemoveFile(SystemPath(path));
    return fs::MoveItem(SystemPath(replacement), SystemPath(path));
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

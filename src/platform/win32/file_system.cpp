// File-system items over the Windows calls: status through a handle opened for no
// access (which follows links and passes any sharing mode), MoveFileExW without
// replacing, DeleteFileW, RemoveDirectoryW, CreateDirectoryW (with the owner-only access
// list when asked). NTFS journals its folder entries, so a folder needs no flush.
#include <windows.h>

#include <string>

#include "platform/file_system.h"
#include "platform/win32/owner_only_security.h"
#include "platform/win32/wide_text.h"

namespace kri::platform {
namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01, and ticks in a second.
constexpr std::int64_t kTicksTo1970 = 116444736000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;

std::int64_t UnixSeconds(const FILETIME& time) {
    const std::int64_t ticks =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                  time.dwLowDateTime);
    return (ticks - kTicksTo1970) / kTicksPerSecond;
}

// Describes the item open as handle into status.
bool Describe(HANDLE item, ItemStatus& status) {
    if (GetFileType(item) != FILE_TYPE_DISK) {
        status.kind = ItemKind::kOther;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION found;
    if (!GetFileInformationByHandle(item, &found)) {
        return false;
    }
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.kind = folder ? ItemKind::kFolder : ItemKind::kFile;
    status.size = folder ? 0 : (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) |
                                   found.nFileSizeLow;
    status.modifiedSeconds = UnixSeconds(found.ftLastWriteTime);
    return true;
}

}  // namespace

bool ReadItemStatus(PathView path, ItemStatus& status) {
    status = ItemStatus{};
    std::wstring wide;
    if (!ToWide(path, wide)) {
        return false;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets the handle name a folder too.
    HANDLE item = CreateFileW(wide.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (item == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool described = Describe(item, status);
    CloseHandle(item);
    if (!described) {
        status = ItemStatus{};
    }
    return described;
}

bool MoveItem(PathView from, PathView to) {
    std::wstring wideFrom;
    std::wstring wideTo;
    return ToWide(from, wideFrom) && ToWide(to, wideTo) &&
           MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0);
}

bool RemoveFile(PathView path) {
    std::wstring wide;
    return ToWide(path, wide) && DeleteFileW(wide.c_str());
}

bool RemoveFolder(PathView path) {
    std::wstring wide;
    return ToWide(path, wide) && RemoveDirectoryW(wide.c_str());
}

bool MakeFolder(PathView path, FolderPermissions permissions) {
    std::wstring wide;
    if (!ToWide(path, wide)) {
        return false;
    }
    OwnerOnlySecurity ownerOnly(OwnerOnlySecurity::kInherited);
    SECURITY_ATTRIBUTES* security = nullptr;
    if (permissions == FolderPermissions::kOwnerOnly) {
        security = ownerOnly.Attributes();
        if (security == nullptr) {
            return false;
        }
    }
    return CreateDirectoryW(wide.c_str(), security) != 0;
}

bool FlushFolder(PathView path) {
    ItemStatus status;
    return ReadItemStatus(path, status) && status.kind == ItemKind::kFolder;
}

}  // namespace kri::platform

// File-system items over POSIX: stat, rename without replacing, unlink, rmdir, mkdir, and
// fsync of a folder.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/posix/native_path.h"

namespace kri::platform {
namespace {

ItemKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return ItemKind::kFile;
    }
    return S_ISDIR(mode) ? ItemKind::kFolder : ItemKind::kOther;
}

bool Exists(const char* path) {
    struct stat status{};
    return lstat(path, &status) == 0;
}

}  // namespace

bool ReadItemStatus(PathView path, ItemStatus& status) {
    status = ItemStatus{};
    const NativePath native(path);
    struct stat found{};
    if (native.CStr() == nullptr || stat(native.CStr(), &found) != 0) {
        return false;
    }
    status.kind = KindOf(found.st_mode);
    status.size = static_cast<std::uint64_t>(found.st_size);
    status.modifiedSeconds = static_cast<std::int64_t>(found.st_mtime);
    return true;
}

bool MoveItem(PathView from, PathView to) {
    const NativePath source(from);
    const NativePath destination(to);
    if (source.CStr() == nullptr || destination.CStr() == nullptr) {
        return false;
    }
    if (renameat2(AT_FDCWD, source.CStr(), AT_FDCWD, destination.CStr(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // File systems without the no-replace rename: check, then rename.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    return !Exists(destination.CStr()) && rename(source.CStr(), destination.CStr()) == 0;
}

bool RemoveFile(PathView path) {
    const NativePath native(path);
    return native.CStr() != nullptr && unlink(native.CStr()) == 0;
}

bool RemoveFolder(PathView path) {
    const NativePath native(path);
    return native.CStr() != nullptr && rmdir(native.CStr()) == 0;
}

bool MakeFolder(PathView path, FolderPermissions permissions) {
    const NativePath native(path);
    const mode_t mode = permissions == FolderPermissions::kOwnerOnly ? 0700 : 0777;
    return native.CStr() != nullptr && mkdir(native.CStr(), mode) == 0;
}

bool FlushFolder(PathView path) {
    const NativePath native(path);
    if (native.CStr() == nullptr) {
        return false;
    }
    int folder;
    do {
        folder = open(native.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (folder < 0 && errno == EINTR);
    if (folder < 0) {
        return false;
    }
    const bool synced = fsync(folder) == 0;
    close(folder);
    return synced;
}

}  // namespace kri::platform

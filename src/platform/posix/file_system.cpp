// File-system items over POSIX: stat, rename without replacing, unlink, rmdir, mkdir, and
// fsync of a folder.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"

namespace kri::platform {
namespace {

bool IsGiven(const char* path) { return path != nullptr && *path != '\0'; }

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

bool ReadItemStatus(const char* path, ItemStatus& status) {
    status = ItemStatus{};
    struct stat found{};
    if (!IsGiven(path) || stat(path, &found) != 0) {
        return false;
    }
    status.kind = KindOf(found.st_mode);
    status.size = static_cast<std::uint64_t>(found.st_size);
    status.modifiedSeconds = static_cast<std::int64_t>(found.st_mtime);
    return true;
}

bool MoveItem(const char* from, const char* to) {
    if (!IsGiven(from) || !IsGiven(to)) {
        return false;
    }
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return true;
    }
    // File systems without the no-replace rename: check, then rename.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    return !Exists(to) && rename(from, to) == 0;
}

bool RemoveFile(const char* path) { return IsGiven(path) && unlink(path) == 0; }

bool RemoveFolder(const char* path) { return IsGiven(path) && rmdir(path) == 0; }

bool MakeFolder(const char* path, FilePermissions permissions) {
    if (!IsGiven(path)) {
        return false;
    }
    if (permissions == FilePermissions::kDefault) {
        return mkdir(path, 0777) == 0;
    }
    // A umask takes bits away from 0700 only, but one that took the owner's would leave a
    // folder nobody can use: the mode is set outright once the folder is there.
    return mkdir(path, 0700) == 0 && chmod(path, 0700) == 0;
}

bool FlushFolder(const char* path) {
    if (!IsGiven(path)) {
        return false;
    }
    int folder;
    do {
        folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (folder < 0 && errno == EINTR);
    if (folder < 0) {
        return false;
    }
    const bool synced = fsync(folder) == 0;
    close(folder);
    return synced;
}

}  // namespace kri::platform

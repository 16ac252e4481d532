// File streams over POSIX descriptors. Sharing is an flock lock taken without waiting
// right after the open; a file to be emptied is emptied only once its lock is held, so a
// refused open never cuts a file another opener is using. A file opened inside a folder
// is checked by realpath and by its identity, so the file checked is the file opened.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file_handle.h"
#include "platform/posix/native_path.h"

namespace kri::platform {
namespace {

int Descriptor(FileHandle file) { return static_cast<int>(file.value); }

int AccessFlags(FileAccess access) {
    switch (access) {
        case FileAccess::kRead: return O_RDONLY;
        case FileAccess::kWrite: return O_WRONLY;
        case FileAccess::kReadWrite: return O_RDWR;
    }
    return O_RDONLY;
}

int CreationFlags(FileCreation creation) {
    switch (creation) {
        case FileCreation::kOpenExisting: return 0;
        case FileCreation::kCreateNew: return O_CREAT | O_EXCL;
        case FileCreation::kCreateAlways: return O_CREAT;
        case FileCreation::kOpenAlways: return O_CREAT;
    }
    return 0;
}

// Everything after open(2) that decides whether the open stands: a regular file, the
// sharing lock, then emptying for kCreateAlways.
bool Settle(int fd, FileCreation creation, FileSharing sharing) {
    struct stat status{};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    int lock = (sharing == FileSharing::kReaders ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int rc;
    do {
        rc = flock(fd, lock);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        return false;
    }
    return creation != FileCreation::kCreateAlways || ftruncate(fd, 0) == 0;
}

// Repeats transfer(bytes done so far) until count bytes moved, a call moved none (the
// end of the file, a full disk) or failed. Returns the bytes moved, or -1 when a failure
// moved none.
template <typename Transfer>
std::ptrdiff_t Repeat(std::size_t count, Transfer transfer) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t moved = transfer(done);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved < 0 && done == 0) {
            return -1;
        }
        if (moved <= 0) {
            break;
        }
        done += static_cast<std::size_t>(moved);
    }
    return static_cast<std::ptrdiff_t>(done);
}

// A path with every link, "." and ".." resolved, as realpath gives it; null when it
// cannot be resolved.
class RealPath {
 public:
    explicit RealPath(const char* path) : text_(realpath(path, nullptr)) {}
    ~RealPath() { std::free(text_); }
    RealPath(const RealPath&) = delete;
    RealPath& operator=(const RealPath&) = delete;

    const char* CStr() const { return text_; }

 private:
    char* text_;
};

// Whether the resolved path item lies below the resolved folder.
bool IsBelow(const char* item, const char* folder) {
    const std::size_t length = std::strlen(folder);
    if (std::strncmp(item, folder, length) != 0) {
        return false;
    }
    // Only the root ends with a separator once resolved.
    if (length > 0 && folder[length - 1] == '/') {
        return item[length] != '\0';
    }
    return item[length] == '/';
}

// Whether the resolved path names the very file open as fd, so that nothing swapped in
// between the open and the resolution passes.
bool NamesOpenFile(const char* resolved, int fd) {
    struct stat named{};
    struct stat opened{};
    return stat(resolved, &named) == 0 && fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace

FileHandle OpenFile(PathView path, FileAccess access, FileCreation creation,
                    FileSharing sharing, FilePermissions permissions) {
    const NativePath native(path);
    if (native.CStr() == nullptr) {
        return FileHandle{};
    }
    // O_NONBLOCK keeps the open from hanging on a FIFO, refused below as no regular file;
    // regular files ignore it.
    int flags = AccessFlags(access) | CreationFlags(creation) | O_CLOEXEC | O_NONBLOCK;
    mode_t mode = permissions == FilePermissions::kOwnerOnly ? 0600 : 0666;
    int fd;
    do {
        fd = open(native.CStr(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return FileHandle{};
    }
    if (!Settle(fd, creation, sharing)) {
        close(fd);
        return FileHandle{};
    }
    return FileHandle{fd};
}

FileHandle OpenFileInside(PathView folder, PathView path, FileSharing sharing) {
    const NativePath nativeFolder(folder);
    const NativePath nativePath(path);
    if (nativeFolder.CStr() == nullptr || nativePath.CStr() == nullptr) {
        return FileHandle{};
    }
    const RealPath realFolder(nativeFolder.CStr());
    FileHandle file = OpenFile(path, FileAccess::kRead, FileCreation::kOpenExisting, sharing);
    if (!file.IsValid()) {
        return file;
    }
    const RealPath realFile(nativePath.CStr());
    if (realFolder.CStr() == nullptr || realFile.CStr() == nullptr ||
        !IsBelow(realFile.CStr(), realFolder.CStr()) ||
        !NamesOpenFile(realFile.CStr(), Descriptor(file))) {
        Close(file);
    }
    return file;
}

std::ptrdiff_t ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    return Repeat(count, [&](std::size_t done) {
        return pread(Descriptor(file), bytes + done, count - done,
                     static_cast<off_t>(offset + done));
    });
}

std::ptrdiff_t WriteAt(FileHandle file, std::uint64_t offset, const void* bytes,
                       std::size_t count) {
    const auto* from = static_cast<const char*>(bytes);
    return Repeat(count, [&](std::size_t done) {
        return pwrite(Descriptor(file), from + done, count - done,
                      static_cast<off_t>(offset + done));
    });
}

bool FileSize(FileHandle file, std::uint64_t& size) {
    struct stat status{};
    if (fstat(Descriptor(file), &status) != 0) {
        return false;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool SetFileEnd(FileHandle file, std::uint64_t size) {
    return ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0;
}

bool FlushFile(FileHandle file) { return file.IsValid() && fsync(Descriptor(file)) == 0; }

void Close(FileHandle& file) {
    if (file.IsValid()) {
        close(Descriptor(file));
        file = FileHandle{};
    }
}

}  // namespace kri::platform

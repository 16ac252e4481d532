// File streams at the system level: open a file with an access, a creation disposition
// and a sharing mode, read and write at explicit offsets, query and set its size, close.
// Sharing follows the Windows model (what others may do while the file is open); on
// POSIX it is an advisory flock lock that every opener in this module takes: kReaders
// takes a shared lock, kNone an exclusive one, never waiting, so a conflicting open
// fails at once. Nothing here throws.
//
// Thread rules: every function may be called from any thread; one handle is used by one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/path.h"
#include "platform/system_handle.h"

namespace kri::platform {

// An open file, or none.
using FileHandle = SystemHandle<struct FileTag>;

enum class FileAccess { kRead, kWrite, kReadWrite };

enum class FileCreation {
    kOpenExisting,  // fail when the file does not exist
    kCreateNew,     // fail when the file exists
    kCreateAlways,  // create it, or empty the existing file once it is locked
    kOpenAlways,    // open it, creating it when it does not exist
};

enum class FileSharing {
    kReaders,  // others may open it with kReaders too
    kNone,     // no other open succeeds while this one lasts
};

enum class FilePermissions {
    kDefault,    // 0666 less the umask on POSIX, for a file that is created
    kOwnerOnly,  // 0600 for a file that is created, 0700 for a folder: for secrets and mail
};

// Opens the regular file at path. Returns an invalid handle when the path is not usable
// (path.h), the disposition or the sharing refuses, the path is not a regular file, or
// the system refuses. A refused open leaves an existing file as it was.
FileHandle OpenFile(PathView path, FileAccess access, FileCreation creation,
                    FileSharing sharing, FilePermissions permissions = FilePermissions::kDefault);

// Opens the existing regular file at path for reading, as OpenFile does, provided that
// the file lies inside the folder at folder once every symbolic link, "." and ".." of
// both paths is followed: a link inside the folder to an item outside it does not pass.
// The file checked is the file opened. An invalid handle otherwise, also when either
// path is not usable or cannot be resolved.
FileHandle OpenFileInside(PathView folder, PathView path, FileSharing sharing);

// Reads up to count bytes at offset into buffer. Returns the count read, fewer at the
// end of the file or when the system refused the rest, or -1 when an error let nothing
// be read.
std::ptrdiff_t ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::size_t count);

// Writes count bytes at offset. Returns the count written, fewer when the system
// refused the rest (a full disk), or -1 when an error let nothing be written.
std::ptrdiff_t WriteAt(FileHandle file, std::uint64_t offset, const void* bytes, std::size_t count);

// Reads the file's size in bytes into size. Returns false on an error.
bool FileSize(FileHandle file, std::uint64_t& size);

// Makes the file size bytes long, cutting or extending (with zero bytes) its end.
bool SetFileEnd(FileHandle file, std::uint64_t size);

// Writes what the system holds of the file (its bytes and its size) through to the
// disk, so that it survives a power cut. False on an error or an invalid handle.
bool FlushFile(FileHandle file);

// Closes the file (releasing its sharing lock) and leaves the handle invalid; an
// invalid handle is ignored.
void Close(FileHandle& file);

}  // namespace kri::platform

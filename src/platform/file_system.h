// Calls on file-system items named by path: status, move, remove, make a folder, and
// reading a folder's entries. Paths are passed to the system exactly as given (relative
// ones are taken from the process's current folder); an empty path and one holding a NUL
// byte name nothing, so every call on one fails (path.h). Nothing here throws; every call
// reports success or failure.
//
// Thread rules: every function may be called from any thread; a FolderReader is used
// by one thread at a time.
#pragma once

#include <cstdint>

#include "platform/path.h"

namespace kri::platform {

enum class ItemKind { kNone, kFile, kFolder, kOther };

// What the system reports for a path; symbolic links are followed.
struct ItemStatus {
    ItemKind kind = ItemKind::kNone;
    std::uint64_t size = 0;           // bytes, for a file
    std::int64_t modifiedSeconds = 0;  // last modification, seconds since 1970-01-01 UTC
};

// Reads the status of path into status. Returns false, with status.kind kNone, when
// the path is not usable, names nothing or cannot be examined.
bool ReadItemStatus(PathView path, ItemStatus& status);

// Moves (renames) the item at from to the path to. Never replaces an existing item:
// returns false when to exists, from does not, or the system refuses.
bool MoveItem(PathView from, PathView to);

// Removes the file at path. Returns false when it is a folder or cannot be removed.
bool RemoveFile(PathView path);

// Removes the folder at path. Returns false when it is not empty or cannot be removed.
bool RemoveFolder(PathView path);

enum class FolderPermissions {
    kDefault,    // 0777 less the umask on POSIX; what the parent passes on, on Windows
    kOwnerOnly,  // 0700 on POSIX; on Windows an access list for the process's user alone,
                 // which files and folders made inside inherit: for stored mail
};

// Makes one folder at path; its parent must exist. Returns false when path exists or
// the folder cannot be made.
bool MakeFolder(PathView path, FolderPermissions permissions = FolderPermissions::kDefault);

// Makes the entries of the folder at path durable, so that a file just moved into it is
// found there after a power cut (POSIX syncs the folder; Windows journals its entries
// and needs nothing). False when the folder cannot be opened or synced.
bool FlushFolder(PathView path);

// One entry of a folder, as FolderReader::Next reports it.
struct FolderEntry {
    const char* name = nullptr;  // valid until the next Next or the reader's destruction
    bool isFolder = false;       // a folder, or a link to one
};

// Reads the entries of one folder in the order the system gives them, skipping "." and
// "..". Not copyable: it owns the system's folder handle, closed on destruction.
class FolderReader {
 public:
    // Opens the folder at path; IsOpen tells whether that worked.
    explicit FolderReader(PathView path);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }

    // Moves to the next entry and describes it in entry. Returns false at the end, on a
    // read error, or when the folder could not be opened.
    bool Next(FolderEntry& entry);

 private:
    void* handle_ = nullptr;  // the system's open folder
};

}  // namespace kri::platform

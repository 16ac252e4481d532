// Calls on files and folders named by module texts: with FileReader (file_reader.h), the
// one way the mail store and the tags reach the disk. A path is handed to the system with
// all of its bytes, so an empty path and one that holds a NUL byte name nothing and every
// call on one fails (files/system_path.h). Relative paths are taken from the process's
// current folder. Nothing here throws; every call reports success or failure.
//
// Private files and folders belong to the server's account alone: 0600 and 0700 on
// POSIX, an access list for the process's user alone on Windows. Stored and queued mail
// and the report secret are made so.
//
// Thread rules: every function may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "foundation/text_string.h"

namespace kri::files {

// Whether path names an item of any kind (a link counts as what it names).
bool Exists(const KRIString& path);
// Whether path names a regular file / a folder, links followed.
bool IsFile(const KRIString& path);
bool IsFolder(const KRIString& path);

// The last modification of the item at path, in seconds since 1970-01-01 UTC. False when
// it names nothing or cannot be examined.
bool ModifiedSeconds(const KRIString& path, std::int64_t& seconds);

// Removes the file at path (a link as a link). False for a folder or when it cannot be
// removed.
bool RemoveFile(const KRIString& path);

// Moves (renames) the item at from to to. Never replaces an existing item: false when to
// exists, from does not, or the system refuses.
bool Move(const KRIString& from, const KRIString& to);

// Makes one private folder at path; its parent must exist. False when path exists or
// the folder cannot be made.
bool MakePrivateFolder(const KRIString& path);

// Makes the entries of folder durable, so that a file just moved into it is found there
// after a power cut. False when the folder cannot be opened or synced.
bool FlushFolder(const KRIString& folder);

// Called with each entry of a folder ("." and ".." left out); returns whether to go on.
using FolderVisitor = std::function<bool(const KRIString& name, bool isFolder)>;

// Calls visit on the entries of folder in the order the system gives them, until it
// returns false or the entries end. False when the folder cannot be opened.
bool ListFolder(const KRIString& folder, const FolderVisitor& visit);

// Reads the whole file at path into content, sharing it with other readers. False,
// leaving content unchanged, when the file cannot be opened or is sizeLimit bytes or
// longer; false with content empty when its bytes cannot all be read.
bool ReadWholeFile(const KRIString& path, KRIString& content, std::uint64_t sizeLimit);

// Reads the file at path into bytes, sharing it with other readers. False unless it
// holds exactly size bytes and all were read.
bool ReadExactly(const KRIString& path, void* bytes, std::size_t size);

// Makes the new private file path with count bytes and flushes it to disk. False, with
// nothing left behind, when path exists or the bytes cannot all be written.
bool CreatePrivateFile(const KRIString& path, const void* bytes, std::size_t count);

}  // namespace kri::files

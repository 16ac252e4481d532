// FileReader: one file open for reading, owned. It opens a file in one of three ways:
// shared with other readers; exclusive, so that no other open of this module succeeds
// while it lasts (an advisory lock on POSIX that the system drops when the process ends,
// platform/file_handle.h), which is how a delivery claims its outbox entry; or shared and
// confined to a folder once every link of both paths is followed, for the files a page
// names inside the module folder. Nothing throws: a failed open leaves the reader closed,
// and every read of a closed reader fails.
//
// Thread rules: a reader is used by one thread at a time. Not copyable: it owns the
// system's handle, closed on destruction.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text_string.h"
#include "platform/file_handle.h"

namespace kri::files {

class FileReader {
 public:
    FileReader() = default;
    ~FileReader() { Close(); }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Each open closes what the reader held first, and returns whether the file at path,
    // which must exist and be a regular file, is now open.
    bool OpenShared(const KRIString& path);
    bool OpenExclusive(const KRIString& path);
    // Shared, and only when the file lies inside folder with every link followed; the
    // file checked is the file opened.
    bool OpenInside(const KRIString& folder, const KRIString& path);

    bool IsOpen() const { return file_.IsValid(); }

    // The file's size in bytes. False on an error.
    bool Size(std::uint64_t& size) const;

    // Reads up to count bytes at offset into buffer. Returns the count read, fewer at the
    // end of the file, or -1 when nothing could be read.
    std::ptrdiff_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;

    // Reads the whole file into content. False, leaving content unchanged, when the size
    // cannot be read or is sizeLimit or more (or beyond what a text holds); false with
    // content empty when the bytes cannot all be read.
    bool ReadAll(KRIString& content, std::uint64_t sizeLimit) const;

    // Whether the account the process runs as alone may read the file: the check for a
    // file that holds a secret (platform/private_file.h).
    bool IsPrivate() const;

    // Closes the file, releasing its lock; closing a closed reader does nothing.
    void Close();

 private:
    platform::FileHandle file_;
};

}  // namespace kri::files

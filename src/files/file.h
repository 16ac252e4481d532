// KRIFile: positioned byte access to one file on disk, and reading and writing it line by
// line. A file is opened only if it exists; CreateEmptyFile makes one first. Sharing
// follows the access: a file opened read only may be opened read only by others at the
// same time, any other open excludes every other (flock on POSIX, platform/file_handle.h).
//
// Positions and sizes are 64-bit, so files beyond 4 GB are read and written like others.
// Nothing raises or reports: Open gives null, CreateEmptyFile false, reads and writes the
// bytes they moved (0 on failure), Size 0.
//
// Thread rules: a KRIFile is used by one thread at a time. Not copyable: it owns the
// system's handle, closed on destruction.
#pragma once

#include <cstdint>
#include <memory>

#include "files/file_system_item.h"
#include "foundation/object.h"
#include "foundation/text_string.h"
#include "platform/file_handle.h"

class KRIFile : public KRIObject {
 public:
    enum class Mode {
        kReadOnly,   // read; others may read too
        kWriteOnly,  // write; no other opener
        kReadWrite,  // read and write; no other opener
        kAnyAccess,  // the most the caller's rights allow; no other opener
    };

    // Opens the existing regular file that item names, or gives null.
    static std::unique_ptr<KRIFile> Open(const KRIFileSystemItem& item, Mode mode);

    // Makes the empty file item names, with the folders above it. False when it exists
    // already or cannot be made.
    static bool CreateEmptyFile(const KRIFileSystemItem& item);

    ~KRIFile() override;
    KRIFile(const KRIFile&) = delete;
    KRIFile& operator=(const KRIFile&) = delete;

    // The file's size in bytes, 0 when it cannot be read.
    std::uint64_t Size() const;

    std::uint64_t Position() const { return position_; }

    // Move count bytes at offset, set the position after them and return how many moved;
    // 0 on a failure, with the position left at offset.
    std::uint32_t ReadAt(std::uint64_t offset, std::uint32_t count, void* buffer);
    std::uint32_t WriteAt(std::uint64_t offset, std::uint32_t count, const void* bytes);
    // The same at the current position.
    std::uint32_t Read(std::uint32_t count, void* buffer) {
        return ReadAt(position_, count, buffer);
    }
    std::uint32_t Write(std::uint32_t count, const void* bytes) {
        return WriteAt(position_, count, bytes);
    }

    // Writes text ended by one carriage return and line feed (trailing line ends of the
    // text are replaced by that one) at the position. True when every byte was written.
    bool WriteLine(const KRIString& text);

    // The line at the position without its end, which is a carriage return and line feed,
    // a lone carriage return or a lone line feed; the position moves past the end. At the
    // end of the file, whatever is left (possibly nothing).
    KRIString ReadLine();

 private:
    explicit KRIFile(const KRIFileSystemItem& item) : item_(item) {}

    // Reads at offset without moving the position; -1 on a failure.
    std::ptrdiff_t ReadBytes(std::uint64_t offset, void* buffer, std::size_t count) const;

    KRIFileSystemItem item_;
    std::uint64_t position_ = 0;
    kri::platform::FileHandle handle_;
};

/*
 * Opens existing files for reading on one owned platform handle and serves reads from it. Each
 * open closes the held handle and stores the new one, valid or not, and the later calls hand it to
 * the platform layer. ReadAll builds on Size and ReadAt.
 */
#include "files/file_reader.h"

#include "files/system_path.h"
#include "platform/private_file.h"

namespace kri::files {

bool FileReader::OpenShared(const KRIString& path) {
    Close();
    file_ =
        platform::OpenFile(SystemPath(path), platform::FileAccess::kRead,
                           platform::FileCreation::kOpenExisting, platform::FileSharing::kReaders);
    return IsOpen();
}

bool FileReader::OpenExclusive(const KRIString& path) {
    Close();
    file_ = platform::OpenFile(SystemPath(path), platform::FileAccess::kRead,
                               platform::FileCreation::kOpenExisting, platform::FileSharing::kNone);
    return IsOpen();
}

bool FileReader::OpenInside(const KRIString& folder, const KRIString& path) {
    Close();
    file_ = platform::OpenFileInside(SystemPath(folder), SystemPath(path),
                                     platform::FileSharing::kReaders);
    return IsOpen();
}

bool FileReader::Size(std::uint64_t& size) const { return platform::FileSize(file_, size); }

std::ptrdiff_t FileReader::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    return platform::ReadAt(file_, offset, buffer, count);
}

bool FileReader::ReadAll(KRIString& content, std::uint64_t sizeLimit) const {
    std::uint64_t size = 0;
    // The limit is exclusive: 10 bytes fail with sizeLimit 10 and pass with 11. The INT32_MAX
    // bound keeps the casts below from changing the size.
    if (!Size(size) || size >= sizeLimit || size > std::uint64_t(INT32_MAX)) return false;
    char* bytes = content.GetBuffer(std::uint32_t(size));
    const bool read = bytes && ReadAt(0, bytes, std::size_t(size)) == std::ptrdiff_t(size);
    // Runs on failure too, so a short read, as when the file shrank after Size, leaves no partial
    // text.
    content.ReleaseBuffer(read ? std::int32_t(size) : 0);
    return read;
}

bool FileReader::IsPrivate() const { return platform::IsPrivateFile(file_); }

void FileReader::Close() { platform::Close(file_); }

}  // namespace kri::files

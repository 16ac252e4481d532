#include "files/file.h"

#include "files/folder_specification.h"
#include "files/system_path.h"

namespace {

using kri::platform::FileAccess;
using kri::platform::FileCreation;
using kri::platform::FileHandle;
using kri::platform::FileSharing;

FileHandle OpenExisting(const KRIString& path, FileAccess access, FileSharing sharing) {
    return kri::platform::OpenFile(kri::SystemPath(path), access, FileCreation::kOpenExisting,
                                   sharing);
}

// Any access: read and write where allowed, else read, else write.
FileHandle OpenWithAnyAccess(const KRIString& path) {
    for (FileAccess access : {FileAccess::kReadWrite, FileAccess::kRead, FileAccess::kWrite}) {
        const FileHandle handle = OpenExisting(path, access, FileSharing::kNone);
        if (handle.IsValid()) return handle;
    }
    return FileHandle{};
}

FileHandle OpenInMode(const KRIString& path, KRIFile::Mode mode) {
    switch (mode) {
        case KRIFile::Mode::kReadOnly:
            return OpenExisting(path, FileAccess::kRead, FileSharing::kReaders);
        case KRIFile::Mode::kWriteOnly:
            return OpenExisting(path, FileAccess::kWrite, FileSharing::kNone);
        case KRIFile::Mode::kReadWrite:
            return OpenExisting(path, FileAccess::kReadWrite, FileSharing::kNone);
        case KRIFile::Mode::kAnyAccess: return OpenWithAnyAccess(path);
    }
    return FileHandle{};
}

constexpr std::uint32_t kLineBlock = 1024;

}  // namespace

std::unique_ptr<KRIFile> KRIFile::Open(const KRIFileSystemItem& item, Mode mode) {
    std::unique_ptr<KRIFile> file(new KRIFile(item));
    file->handle_ = OpenInMode(item.Path(), mode);
    if (!file->handle_.IsValid()) return nullptr;
    return file;
}

bool KRIFile::CreateEmptyFile(const KRIFileSystemItem& item) {
    if (item.Exists()) return false;
    const KRIFolderSpecification folder = item.Parent(1);
    if (!folder.Path().IsEmpty() && !folder.Exists() && !folder.CreateFolder()) return false;
    FileHandle handle =
        kri::platform::OpenFile(kri::SystemPath(item.Path()), FileAccess::kReadWrite,
                                FileCreation::kOpenAlways, FileSharing::kNone);
    const bool made = handle.IsValid();
    kri::platform::Close(handle);
    return made;
}

KRIFile::~KRIFile() { kri::platform::Close(handle_); }

std::uint64_t KRIFile::Size() const {
    std::uint64_t size = 0;
    return kri::platform::FileSize(handle_, size) ? size : 0;
}

std::ptrdiff_t KRIFile::ReadBytes(std::uint64_t offset, void* buffer, std::size_t count) const {
    return kri::platform::ReadAt(handle_, offset, buffer, count);
}

std::uint32_t KRIFile::ReadAt(std::uint64_t offset, std::uint32_t count, void* buffer) {
    position_ = offset;
    const std::ptrdiff_t moved = ReadBytes(offset, buffer, count);
    if (moved <= 0) return 0;
    position_ += static_cast<std::uint64_t>(moved);
    return static_cast<std::uint32_t>(moved);
}

std::uint32_t KRIFile::WriteAt(std::uint64_t offset, std::uint32_t count, const void* bytes) {
    position_ = offset;
    const std::ptrdiff_t moved = kri::platform::WriteAt(handle_, offset, bytes, count);
    if (moved <= 0) return 0;
    position_ += static_cast<std::uint64_t>(moved);
    return static_cast<std::uint32_t>(moved);
}

bool KRIFile::WriteLine(const KRIString& text) {
    KRIString line = text;
    if (!line.EndsWith("\r\n")) {
        line.TrimTrailingSet("\r\n");
        line.Append("\r\n");
    }
    return Write(line.Length(), line.CStr()) == line.Length();
}

KRIString KRIFile::ReadLine() {
    KRIString line;
    std::uint64_t at = position_;
    char block[kLineBlock];
    for (;;) {
        const std::ptrdiff_t n = ReadBytes(at, block, sizeof block);
        if (n <= 0) {
            position_ = at;
            return line;
        }
        const auto count = static_cast<std::uint32_t>(n);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (block[i] != '\r' && block[i] != '\n') continue;
            std::uint32_t consumed = 1;
            if (block[i] == '\r') {
                // A carriage return ending the block may have its line feed in the next.
                char next = '\0';
                if (i + 1 < count) next = block[i + 1];
                else if (ReadBytes(at + count, &next, 1) != 1) next = '\0';
                if (next == '\n') consumed = 2;
            }
            line.Append(block, i);
            position_ = at + i + consumed;
            return line;
        }
        line.Append(block, count);
        at += count;
    }
}

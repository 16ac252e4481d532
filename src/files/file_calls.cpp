#include "files/file_calls.h"

#include "files/file_reader.h"
#include "files/system_path.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kri::files {
namespace {

platform::ItemKind KindOf(const KRIString& path) {
    platform::ItemStatus status;
    platform::ReadItemStatus(SystemPath(path), status);
    return status.kind;
}

}  // namespace

bool Exists(const KRIString& path) { return KindOf(path) != platform::ItemKind::kNone; }

bool IsFile(const KRIString& path) { return KindOf(path) == platform::ItemKind::kFile; }

bool IsFolder(const KRIString& path) { return KindOf(path) == platform::ItemKind::kFolder; }

bool ModifiedSeconds(const KRIString& path, std::int64_t& seconds) {
    platform::ItemStatus status;
    if (!platform::ReadItemStatus(SystemPath(path), status)) return false;
    seconds = status.modifiedSeconds;
    return true;
}

bool RemoveFile(const KRIString& path) { return platform::RemoveFile(SystemPath(path)); }

bool Move(const KRIString& from, const KRIString& to) {
    return platform::MoveItem(SystemPath(from), SystemPath(to));
}

bool MakePrivateFolder(const KRIString& path) {
    return platform::MakeFolder(SystemPath(path), platform::FolderPermissions::kOwnerOnly);
}

bool FlushFolder(const KRIString& folder) { return platform::FlushFolder(SystemPath(folder)); }

bool ListFolder(const KRIString& folder, const FolderVisitor& visit) {
    platform::FolderReader reader(SystemPath(folder));
    platform::FolderEntry entry;
    while (reader.Next(entry)) {
        if (!visit(KRIString(entry.name), entry.isFolder)) break;
    }
    return reader.IsOpen();
}

bool ReadWholeFile(const KRIString& path, KRIString& content, std::uint64_t sizeLimit) {
    FileReader reader;
    return reader.OpenShared(path) && reader.ReadAll(content, sizeLimit);
}

bool ReadExactly(const KRIString& path, void* bytes, std::size_t size) {
    FileReader reader;
    std::uint64_t found = 0;
    return reader.OpenShared(path) && reader.Size(found) && found == size &&
           reader.ReadAt(0, bytes, size) == std::ptrdiff_t(size);
}

bool CreatePrivateFile(const KRIString& path, const void* bytes, std::size_t count) {
    platform::FileHandle file = platform::OpenFile(
        SystemPath(path), platform::FileAccess::kWrite, platform::FileCreation::kCreateNew,
        platform::FileSharing::kNone, platform::FilePermissions::kOwnerOnly);
    if (!file.IsValid()) return false;
    const bool written = platform::WriteAt(file, 0, bytes, count) == std::ptrdiff_t(count) &&
                         platform::FlushFile(file);
    platform::Close(file);
    if (!written) platform::RemoveFile(SystemPath(path));
    return written;
}

}  // namespace kri::files

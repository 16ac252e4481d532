#include "mail/staged_file.h"

#include <ctime>
#include <random>
#include <vector>

#include "files/system_path.h"
#include "foundation/text_utilities.h"
#include "mail/folder_path.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kri {
namespace {

namespace fs = platform;

constexpr char kTemporaryStart[] = ".";
constexpr char kTemporaryEnd[] = ".tmp";
constexpr std::uint32_t kHexDigits = 16;

// "." + 16 hexadecimal digits from the system's random source + ".tmp".
KRIString TemporaryName() {
    std::random_device entropy;
    return KRIString(kTemporaryStart) + RadixFormat(entropy(), 16, 8) + RadixFormat(entropy(), 16, 8) +
           kTemporaryEnd;
}

bool WriteNew(const KRIString& path, const KRIString& content) {
    fs::FileHandle file = fs::OpenFile(SystemPath(path), fs::FileAccess::kWrite, fs::FileCreation::kCreateNew,
                                       fs::FileSharing::kNone, fs::FilePermissions::kOwnerOnly);
    if (!file.IsValid()) return false;
    const bool written =
        fs::WriteAt(file, 0, content.CStr(), content.Length()) == std::ptrdiff_t(content.Length()) &&
        fs::FlushFile(file);
    fs::Close(file);
    if (!written) fs::RemoveFile(SystemPath(path));
    return written;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

StagedFile::~StagedFile() {
    if (!temporary_.IsEmpty()) fs::RemoveFile(SystemPath(temporary_));
}

bool StagedFile::Write(const KRIString& folder, const KRIString& content) {
    KRIString path;
    if (!temporary_.IsEmpty() || !FolderPath(folder, TemporaryName(), path) || !WriteNew(path, content))
        return false;
    folder_ = folder;
    temporary_ = path;
    return true;
}

bool StagedFile::MoveTo(const KRIString& name) {
    KRIString path;
    if (temporary_.IsEmpty() || !FolderPath(folder_, name, path) ||
        !fs::MoveItem(SystemPath(temporary_), SystemPath(path)))
        return false;
    temporary_.Clear();
    // The file is whole on disk; its new name must be too before anybody relies on it.
    fs::FlushFolder(SystemPath(folder_));
    return true;
}

bool HaveOwnerOnlyFolder(const KRIString& path) {
    fs::ItemStatus status;
    if (fs::ReadItemStatus(SystemPath(path), status)) return status.kind == fs::ItemKind::kFolder;
    // Another thread may make it at the same moment; what counts is that it is there.
    return fs::MakeFolder(SystemPath(path), fs::FolderPermissions::kOwnerOnly) ||
           (fs::ReadItemStatus(SystemPath(path), status) && status.kind == fs::ItemKind::kFolder);
}

bool IsStagedTemporary(const KRIString& name) {
    const std::uint32_t start = sizeof kTemporaryStart - 1;
    const std::uint32_t end = sizeof kTemporaryEnd - 1;
    if (name.Length() != start + kHexDigits + end || !name.StartsWith(kTemporaryStart) ||
        !name.EndsWith(kTemporaryEnd))
        return false;
    for (std::uint32_t i = start; i < start + kHexDigits; ++i)
        if (!IsHexDigit(name.CharAt(i))) return false;
    return true;
}

void RemoveStaleTemporaries(const KRIString& folder, std::int64_t maxAgeSeconds) {
    if (folder.IsEmpty()) return;
    const std::int64_t oldest = std::int64_t(std::time(nullptr)) - maxAgeSeconds;
    std::vector<KRIString> stale;
    {
        fs::FolderReader reader(SystemPath(folder));
        fs::FolderEntry entry;
        KRIString path;
        fs::ItemStatus status;
        while (reader.Next(entry)) {
            if (entry.isFolder || !IsStagedTemporary(entry.name) || !FolderPath(folder, entry.name, path))
                continue;
            if (fs::ReadItemStatus(SystemPath(path), status) && status.modifiedSeconds < oldest)
                stale.push_back(path);
        }
    }
    for (const KRIString& path : stale) fs::RemoveFile(SystemPath(path));
}

}  // namespace kri

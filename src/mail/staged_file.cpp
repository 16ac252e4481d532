#include "mail/staged_file.h"

#include <ctime>
#include <random>
#include <vector>

#include "files/file_calls.h"
#include "files/join_path.h"
#include "foundation/text_utilities.h"

namespace kri {
namespace {

constexpr char kTemporaryStart[] = ".";
constexpr char kTemporaryEnd[] = ".tmp";
constexpr std::uint32_t kHexDigits = 16;

// "." + 16 hexadecimal digits from the system's random source + ".tmp".
KRIString TemporaryName() {
    std::random_device entropy;
    return KRIString(kTemporaryStart) + RadixFormat(entropy(), 16, 8) +
           RadixFormat(entropy(), 16, 8) + kTemporaryEnd;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

StagedFile::~StagedFile() {
    if (!temporary_.IsEmpty()) files::RemoveFile(temporary_);
}

bool StagedFile::Write(const KRIString& folder, const KRIString& content) {
    KRIString path;
    if (!temporary_.IsEmpty() || !files::JoinPath(folder, TemporaryName(), path) ||
        !files::CreatePrivateFile(path, content.CStr(), content.Length()))
        return false;
    folder_ = folder;
    temporary_ = path;
    return true;
}

bool StagedFile::MoveTo(const KRIString& name) {
    KRIString path;
    if (temporary_.IsEmpty() || !files::JoinPath(folder_, name, path) ||
        !files::Move(temporary_, path))
        return false;
    temporary_.Clear();
    // The file is whole on disk; its new name must be too before anybody relies on it.
    files::FlushFolder(folder_);
    return true;
}

bool HaveOwnerOnlyFolder(const KRIString& path) {
    if (files::IsFolder(path)) return true;
    // Another thread may make it at the same moment; what counts is that it is there.
    return files::MakePrivateFolder(path) || files::IsFolder(path);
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
    files::ListFolder(folder, [&](const KRIString& name, bool isFolder) {
        KRIString path;
        std::int64_t modified = 0;
        if (!isFolder && IsStagedTemporary(name) && files::JoinPath(folder, name, path) &&
            files::ModifiedSeconds(path, modified) && modified < oldest)
            stale.push_back(path);
        return true;
    });
    for (const KRIString& path : stale) files::RemoveFile(path);
}

}  // namespace kri

#include "mail/message_store.h"

#include "files/file_calls.h"
#include "files/join_path.h"
#include "mail/message_file_name.h"
#include "mail/staged_file.h"

namespace kri {
namespace {

// Enough to step past every file stored within the same moment, few enough to end
// quickly on a folder that refuses every file.
constexpr int kNameAttempts = 1000;
// A replacement may find its name taken again by another delivery between the removal
// and the move; it tries again a few times.
constexpr int kReplaceAttempts = 3;
// No message of the tag comes near this; a text could not take in a larger file.
constexpr std::uint64_t kMaxMessageBytes = UINT32_MAX / 2;

}  // namespace

KRIString StoreNewMessage(const KRIString& logFolder, const KRIString& data) {
    StagedFile staged;
    if (logFolder.IsEmpty() || !HaveOwnerOnlyFolder(logFolder) ||
        !staged.Write(logFolder, data + "\r\n"))
        return KRIString();
    MessageFileName name;
    KRIString path;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, name.Next()) {
        if (staged.MoveTo(name.Text())) return name.Text();
        files::JoinPath(logFolder, name.Text(), path);
        if (!files::Exists(path)) break;
    }
    return KRIString();
}

bool ReplaceStoredMessage(const KRIString& logFolder, const KRIString& name,
                          const KRIString& data) {
    KRIString path;
    StagedFile staged;
    if (!files::JoinPath(logFolder, name, path) || !staged.Write(logFolder, data + "\r\n"))
        return false;
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
        files::RemoveFile(path);
        if (staged.MoveTo(name)) return true;
    }
    return false;
}

bool ReadStoredMessage(const KRIString& logFolder, const KRIString& name, KRIString& content) {
    KRIString path;
    return files::JoinPath(logFolder, name, path) &&
           files::ReadWholeFile(path, content, kMaxMessageBytes);
}

bool DeleteStoredMessage(const KRIString& logFolder, const KRIString& name) {
    KRIString path;
    return files::JoinPath(logFolder, name, path) && files::RemoveFile(path);
}

}  // namespace kri

/*
 * Builds items that refuse existing folders: each constructor defined here sets the path through
 * the base class and then runs CheckKind on it.
 */
#include "files/file_specification.h"

#include "files/file_calls.h"
#include "files/folder_specification.h"
#include "files/system_path.h"
#include "platform/file_system.h"

KRIFileSpecification::KRIFileSpecification(const KRIString& path) : KRIFileSystemItem(path) {
    CheckKind();
}

KRIFileSpecification::KRIFileSpecification(const KRIFileSystemItem& item)
    : KRIFileSystemItem(item) {
    CheckKind();
}

KRIFileSpecification::KRIFileSpecification(const KRIFolderSpecification& folder,
                                           const KRIString& name)
    : KRIFileSystemItem(folder, name) {
    CheckKind();
}

void KRIFileSpecification::CheckKind() const {
    // The disk is consulted only at construction, so a folder made at this path later goes
    // unnoticed.
    if (IsFolder()) throw IsNotAFile();
}

bool KRIFileSpecification::Delete() const {
    return kri::files::RemoveFile(path_);
}

std::uint64_t KRIFileSpecification::Size() const {
    kri::platform::ItemStatus status;
    if (!kri::platform::ReadItemStatus(kri::SystemPath(path_), status)) return 0;
    // A result of 0 can mean an empty file, a failure or something other than a file.
    return status.kind == kri::platform::ItemKind::kFile ? status.size : 0;
}

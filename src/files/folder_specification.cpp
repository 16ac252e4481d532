#include "files/folder_specification.h"

#include "files/system_path.h"
#include "foundation/delimited_list.h"
#include "platform/path.h"

using kri::platform::kPathSeparator;

KRIFolderSpecification::KRIFolderSpecification(const KRIString& path) : KRIFileSystemItem(path) {
    CheckKind();
}

KRIFolderSpecification::KRIFolderSpecification(const KRIFileSystemItem& item)
    : KRIFileSystemItem(item) {
    CheckKind();
}

KRIFolderSpecification::KRIFolderSpecification(const KRIFolderSpecification& folder,
                                               const KRIString& name)
    : KRIFileSystemItem(folder, name) {
    CheckKind();
}

KRIFolderSpecification KRIFolderSpecification::Unchecked(const KRIString& path) {
    KRIFolderSpecification folder;
    folder.path_ = path;
    return folder;
}

void KRIFolderSpecification::CheckKind() const {
    if (IsFile()) throw IsNotAFolder();
}

bool KRIFolderSpecification::CreateFolder() const {
    const KRIString path = PathWithoutTrailingSeparator();
    const KRIDelimitedList pieces(path, KRIString(kPathSeparator));
    // Every folder above this one, each ending in a separator: the root or drive and any
    // others that exist already are left as they are.
    KRIString above;
    for (std::uint32_t i = 0; i + 1 < pieces.Count(); ++i) {
        above.Append(pieces.Item(i)).Append(kPathSeparator);
        if (KRIFileSystemItem(above).Exists()) continue;
        if (!kri::platform::MakeFolder(kri::SystemPath(above))) return false;
    }
    return kri::platform::MakeFolder(kri::SystemPath(path));
}

std::vector<KRIFileSystemItem> KRIFolderSpecification::List(const Filter& filter) const {
    std::vector<KRIFileSystemItem> items;
    kri::platform::FolderReader reader(kri::SystemPath(PathWithoutTrailingSeparator()));
    kri::platform::FolderEntry entry;
    while (reader.Next(entry)) {
        if (!filter || filter(entry)) items.emplace_back(*this, KRIString(entry.name));
    }
    return items;
}

bool KRIFolderSpecification::Delete() const {
    for (const KRIFileSystemItem& item : List()) {
        // Files go first, and with them links of every kind, removed as links: a link to a
        // folder is never followed into what it names.
        if (kri::platform::RemoveFile(kri::SystemPath(item.Path()))) continue;
        if (!item.IsFolder() || !Unchecked(item.Path()).Delete()) return false;
    }
    return kri::platform::RemoveFolder(kri::SystemPath(PathWithoutTrailingSeparator()));
}

// KRIFolderSpecification: a file-system item that must not be a file. Made on the path of
// an existing file it raises KRIFileSystemItem::IsNotAFolder. It makes itself with every
// missing folder above it, lists its entries, and deletes itself with all it holds.
//
// Thread rules: as KRIFileSystemItem. Intentionally copyable.
#pragma once

#include <functional>
#include <vector>

#include "files/file_system_item.h"
#include "platform/file_system.h"

class KRIFolderSpecification : public KRIFileSystemItem {
 public:
    // Chooses the entries List keeps, from what the system reports of each.
    using Filter = std::function<bool(const kri::platform::FolderEntry& entry)>;

    KRIFolderSpecification() = default;
    explicit KRIFolderSpecification(const KRIString& path);
    explicit KRIFolderSpecification(const KRIFileSystemItem& item);
    KRIFolderSpecification(const KRIFolderSpecification& folder, const KRIString& name);
    KRIFolderSpecification(const KRIFolderSpecification&) = default;
    KRIFolderSpecification& operator=(const KRIFolderSpecification&) = default;
    ~KRIFolderSpecification() override = default;

    // A KRIFolderSpecification of path made without the kind check. Parent and the walk
    // of Delete use it, so that neither ever raises: on a path that names a file, every
    // folder operation simply fails.
    static KRIFolderSpecification Unchecked(const KRIString& path);

    // Makes the folder and every missing folder above it. False when a folder on the way
    // cannot be made or the folder exists already.
    bool CreateFolder() const;

    // The folder's entries, "." and ".." left out, in the system's order: all of them, or
    // those the filter accepts. Empty when the folder cannot be read.
    std::vector<KRIFileSystemItem> List(const Filter& filter = nullptr) const;

    // Deletes everything in the folder, then the folder; the first failure stops the
    // walk. A link inside is removed as a link: what it names is never touched.
    bool Delete() const override;

 private:
    void CheckKind() const;
};

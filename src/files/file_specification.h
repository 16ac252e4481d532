// KRIFileSpecification: a file-system item that must not be a folder. Made on the path of
// an existing folder it raises KRIFileSystemItem::IsNotAFile.
//
// Thread rules: as KRIFileSystemItem. Intentionally copyable.
#pragma once

#include <cstdint>

#include "files/file_system_item.h"

class KRIFileSpecification : public KRIFileSystemItem {
 public:
    KRIFileSpecification() = default;
    explicit KRIFileSpecification(const KRIString& path);
    explicit KRIFileSpecification(const KRIFileSystemItem& item);
    KRIFileSpecification(const KRIFolderSpecification& folder, const KRIString& name);
    KRIFileSpecification(const KRIFileSpecification&) = default;
    KRIFileSpecification& operator=(const KRIFileSpecification&) = default;
    ~KRIFileSpecification() override = default;

    // Removes the file (or a link of that name, never what the link names).
    bool Delete() const override;

    // The file's size in bytes, 0 when it cannot be read.
    std::uint64_t Size() const;

 private:
    void CheckKind() const;
};

// KRIFileSystemItem: a place on disk named by its path text, kept exactly as given (a
// relative path is taken from the process's current folder by the system). It answers
// whether the place exists, is a file or a folder, and what its parent folder is, and it
// can move or rename what it names. The path separator is the platform's (platform/path.h).
//
// Its two kinds, KRIFileSpecification (never a folder) and KRIFolderSpecification (never a
// file), raise IsNotAFile / IsNotAFolder when made on a path of the other kind; a path that
// names nothing is accepted by both. Failures of the system are false results.
//
// Thread rules: an item is used by one thread at a time. Intentionally copyable.
#pragma once

#include <cstdint>

#include "foundation/object.h"
#include "foundation/text_string.h"

class KRIFileSpecification;
class KRIFolderSpecification;

class KRIFileSystemItem : public KRIObject {
 public:
    class IsNotAFile : public KRIException {
     public:
        ~IsNotAFile() override = default;
    };
    class IsNotAFolder : public KRIException {
     public:
        ~IsNotAFolder() override = default;
    };

    KRIFileSystemItem() = default;
    explicit KRIFileSystemItem(const KRIString& path) : path_(path) {}
    // The item named name inside folder (see Join).
    KRIFileSystemItem(const KRIFolderSpecification& folder, const KRIString& name);
    KRIFileSystemItem(const KRIFileSystemItem&) = default;
    KRIFileSystemItem& operator=(const KRIFileSystemItem&) = default;
    ~KRIFileSystemItem() override = default;

    const KRIString& Path() const { return path_; }

    // False for the empty path; otherwise whether the system reports the path.
    bool Exists() const;
    // The path exists and is a regular file (a folder); a trailing separator is ignored.
    bool IsFile() const;
    bool IsFolder() const;

    // The path, with a separator appended when the item is an existing folder.
    KRIString FullPath() const;

    // Makes this the item named name inside folder: the folder's path, one separator, the
    // name. A separator at the start of name does not double the one in between.
    void Join(const KRIFolderSpecification& folder, const KRIString& name);

    // The same path as the other kind. Raise IsNotAFile / IsNotAFolder as their
    // constructors do.
    KRIFileSpecification AsFile() const;
    KRIFolderSpecification AsFolder() const;

    // Moves what this item names to destination's path; the item's own path is unchanged.
    // False when destination exists, this does not, or destination's folder does not.
    bool MoveTo(const KRIFileSystemItem& destination) const;

    // Moves what this item names to newName in the same folder.
    bool Rename(const KRIString& newName) const;

    // Deletes what the item names; a plain item deletes nothing and returns false.
    virtual bool Delete() const;

    // The folder levels up from this item: the text before the levels-th separator from
    // the end (a trailing separator does not count), the root for a separator at the
    // start, and the empty path (the current folder) when there are fewer separators.
    // Parent(0) is the item's own path.
    KRIFolderSpecification Parent(std::uint32_t levels = 1) const;

 protected:
    // The path without a trailing separator, unless it is the separator alone.
    KRIString PathWithoutTrailingSeparator() const;

    KRIString path_;
};

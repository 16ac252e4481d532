/*
 * Holds a path text and asks the disk afresh on each query, so answers can change between calls.
 * Join and Parent compute on the text. MoveTo and Rename find the folder through Parent and move
 * on disk, leaving path_ as it was.
 */
#include "files/file_system_item.h"

#include "files/file_calls.h"
#include "files/file_specification.h"
#include "files/folder_specification.h"
#include "platform/path.h"

namespace {

using kri::platform::kPathSeparator;

bool EndsWithSeparator(const KRIString& path) {
    return !path.IsEmpty() && path.CharAt(path.Length() - 1) == kPathSeparator;
}

}  // namespace

KRIFileSystemItem::KRIFileSystemItem(const KRIFolderSpecification& folder, const KRIString& name) {
    Join(folder, name);
}

bool KRIFileSystemItem::Exists() const {
    return !path_.IsEmpty() && kri::files::Exists(path_);
}

bool KRIFileSystemItem::IsFile() const {
    return !path_.IsEmpty() && kri::files::IsFile(PathWithoutTrailingSeparator());
}

bool KRIFileSystemItem::IsFolder() const {
    return !path_.IsEmpty() && kri::files::IsFolder(PathWithoutTrailingSeparator());
}

KRIString KRIFileSystemItem::FullPath() const {
    if (IsFolder() && !EndsWithSeparator(path_)) return path_ + KRIString(kPathSeparator);
    return path_;
}

void KRIFileSystemItem::Join(const KRIFolderSpecification& folder, const KRIString& name) {
    KRIString joined = folder.Path();
    KRIString rest = name;
    if (!joined.IsEmpty()) {
        if (!EndsWithSeparator(joined)) joined.Append(kPathSeparator);
        // Without this, "data" and "/x.txt" would give "data//x.txt". One leading separator is
        // dropped, and none when the folder is empty, so "/x.txt" then stays a path from the root.
        if (!rest.IsEmpty() && rest.CharAt(0) == kPathSeparator) rest.RemoveFirst(1);
    }
    path_ = joined + rest;
}

KRIFileSpecification KRIFileSystemItem::AsFile() const { return KRIFileSpecification(*this); }

KRIFolderSpecification KRIFileSystemItem::AsFolder() const { return KRIFolderSpecification(*this); }

bool KRIFileSystemItem::MoveTo(const KRIFileSystemItem& destination) const {
    if (destination.Exists() || !Exists()) return false;
    const KRIFolderSpecification folder = destination.Parent(1);
    // An empty parent means the current folder, which Exists would report as missing, so it skips
    // the check.
    if (!folder.Path().IsEmpty() && !folder.Exists()) return false;
    return kri::files::Move(path_, destination.path_);
}

bool KRIFileSystemItem::Rename(const KRIString& newName) const {
    if (!Exists()) return false;
    // FullPath ends an existing folder with a separator, so newName can follow directly. For a
    // bare name the parent is empty and newName stands alone.
    const KRIString destination = Parent(1).FullPath() + newName;
    return kri::files::Move(path_, destination);
}

bool KRIFileSystemItem::Delete() const { return false; }

KRIFolderSpecification KRIFileSystemItem::Parent(std::uint32_t levels) const {
    if (levels == 0) return KRIFolderSpecification::Unchecked(path_);
    const KRIString text = PathWithoutTrailingSeparator();
    std::uint32_t end = text.Length();
    for (std::uint32_t level = 0; level < levels; ++level) {
        std::uint32_t found;
        // Each pass moves end back to the separator found: "/a/b/c" goes 6, 4, 2, 0. Testing end
        // for 0 first keeps end - 1 from wrapping around.
        if (end == 0 || !text.Find(kPathSeparator, end - 1, end, kri::kBackward, found)) {
            return KRIFolderSpecification::Unchecked(KRIString());
        }
        end = found;
    }
    // An end of 0 means the last separator found starts the path, so the parent is the root and
    // not the empty text.
    return KRIFolderSpecification::Unchecked(end == 0 ? KRIString(kPathSeparator)
                                                      : text.Substring(0, end));
}

KRIString KRIFileSystemItem::PathWithoutTrailingSeparator() const {
    KRIString text = path_;
    if (text.Length() > 1 && EndsWithSeparator(text)) text.RemoveLast(1);
    return text;
}

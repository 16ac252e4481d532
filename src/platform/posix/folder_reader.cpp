// Folder listing over opendir / readdir. readdir is safe here because each reader owns
// its own DIR stream.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/file_system.h"
#include "platform/posix/native_path.h"

namespace kri::platform {
namespace {

DIR* Stream(void* handle) { return static_cast<DIR*>(handle); }

bool IsDotOrDotDot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Whether the entry is a folder, following a link; asks the system only when the entry
// type does not already tell.
bool NamesFolder(DIR* stream, const dirent& entry) {
    if (entry.d_type == DT_DIR) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat status{};
    return fstatat(dirfd(stream), entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

FolderReader::FolderReader(PathView path) {
    const NativePath native(path);
    if (native.CStr() != nullptr) {
        handle_ = opendir(native.CStr());
    }
}

FolderReader::~FolderReader() {
    if (handle_ != nullptr) {
        closedir(Stream(handle_));
    }
}

bool FolderReader::Next(FolderEntry& entry) {
    if (handle_ == nullptr) {
        return false;
    }
    for (;;) {
        const dirent* found = readdir(Stream(handle_));
        if (found == nullptr) {
            return false;
        }
        if (!IsDotOrDotDot(found->d_name)) {
            entry.name = found->d_name;
            entry.isFolder = NamesFolder(Stream(handle_), *found);
            return true;
        }
    }
}

}  // namespace kri::platform

/*
 * Accepts an open file only if the effective user owns it and group and others have no
 * permissions: 0600 passes, 0640 doesn't.
 */
#include "platform/private_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kri::platform {

bool IsPrivateFile(FileHandle file) {
    struct stat status{};
    if (!file.IsValid() || fstat(static_cast<int>(file.value), &status) != 0) return false;
    return status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace kri::platform

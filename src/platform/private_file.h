// Whether an open file is readable by the account the process runs as alone: the check
// for a file that holds a secret (the mail login's password), which is refused when
// others could read it, as ssh refuses a private key others can read.
//
// POSIX: the process's effective user owns the file and its mode gives the group and
// others nothing. Windows: no entry of its access list lets another account read it;
// LocalSystem and the Administrators group, which may read any file anyway, are no
// other account. A file without an access list is open to everyone.
//
// Thread rules: may be called from any thread, on a handle no other thread uses.
#pragma once

#include "platform/file_handle.h"

namespace kri::platform {

// False too when the file's owner or permissions cannot be read.
bool IsPrivateFile(FileHandle file);

}  // namespace kri::platform

// OwnerOnlySecurity: the security attributes for a file only the server's own account
// may open: a protected access list (nothing inherited from the folder) with one entry,
// full access for the user the process runs as. The Windows form of a 0600 file.
//
// Thread rules: one object per open, used by the thread that made it.
#pragma once

#include <windows.h>

#include <vector>

namespace kri::platform {

class OwnerOnlySecurity {
 public:
    OwnerOnlySecurity() = default;
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    // The attributes for CreateFileW, valid while this object lives; null when the
    // process's account or the access list could not be read or built.
    SECURITY_ATTRIBUTES* Attributes();

 private:
    bool ReadProcessUser();
    bool BuildAccessList();

    std::vector<unsigned char> user_;        // the process token's TOKEN_USER
    std::vector<unsigned char> accessList_;  // the ACL
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace kri::platform

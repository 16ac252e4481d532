// OwnerOnlySecurity: the security attributes for a file or folder only the server's own
// account may open: a protected access list (nothing inherited from the parent folder)
// with one entry, full access for the user the process runs as. The Windows form of a
// 0600 file or a 0700 folder; a folder's entry is passed on to everything made inside it.
//
// Thread rules: one object per call, used by the thread that made it.
#pragma once

#include <windows.h>

#include <vector>

namespace kri::platform {

class OwnerOnlySecurity {
 public:
    enum Reach {
        kThisItem,  // a file: the entry applies to it alone
        kInherited, // a folder: files and folders made inside inherit the entry
    };

    explicit OwnerOnlySecurity(Reach reach = kThisItem) : reach_(reach) {}
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    // The attributes for CreateFileW or CreateDirectoryW, valid while this object lives;
    // null when the process's account or the access list could not be read or built.
    SECURITY_ATTRIBUTES* Attributes();

 private:
    bool ReadProcessUser();
    bool BuildAccessList();

    Reach reach_;
    std::vector<unsigned char> user_;        // the process token's TOKEN_USER
    std::vector<unsigned char> accessList_;  // the ACL
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace kri::platform

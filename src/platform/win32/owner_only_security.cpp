// The owner-only access list, built from the process token's user.
#include "platform/win32/owner_only_security.h"

namespace kri::platform {
namespace {

// Reads the process token's user into user; false when it cannot be read.
bool ReadTokenUser(HANDLE token, std::vector<unsigned char>& user) {
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0) {
        return false;
    }
    user.resize(size);
    return GetTokenInformation(token, TokenUser, user.data(), size, &size) != 0;
}

}  // namespace

SECURITY_ATTRIBUTES* OwnerOnlySecurity::Attributes() {
    // Inside the module a refused allocation raises the module's own memory exception,
    // not std::bad_alloc: whatever it raises is caught.
    try {
        if (!ReadProcessUser() || !BuildAccessList()) {
            return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
    auto* list = reinterpret_cast<ACL*>(accessList_.data());
    if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
        return nullptr;
    }
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
    return &attributes_;
}

bool OwnerOnlySecurity::ReadProcessUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    const bool read = ReadTokenUser(token, user_);
    CloseHandle(token);
    return read;
}

bool OwnerOnlySecurity::BuildAccessList() {
    SID* sid = static_cast<SID*>(reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid);
    const DWORD size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
    accessList_.resize(size);
    auto* list = reinterpret_cast<ACL*>(accessList_.data());
    const DWORD inheritance =
        reach_ == kInherited ? OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE : 0;
    return InitializeAcl(list, size, ACL_REVISION) &&
           AddAccessAllowedAceEx(list, ACL_REVISION, inheritance, FILE_ALL_ACCESS, sid);
}

}  // namespace kri::platform

// The access list of an open file, read through its handle and walked entry by entry.
#include "platform/private_file.h"

#include <windows.h>
#include <aclapi.h>

#include <vector>

namespace kri::platform {
namespace {

// The rights that let an entry's account read the file's content.
constexpr DWORD kReadRights = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL | MAXIMUM_ALLOWED;

bool ProcessUser(std::vector<unsigned char>& user) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.resize(size);
    const bool read =
        size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) != 0;
    CloseHandle(token);
    return read;
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
    BYTE known[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof known;
    return CreateWellKnownSid(type, nullptr, known, &size) && EqualSid(sid, known);
}

// Whether an entry of the list lets an account other than user read the file. Entries
// that deny, audit or only pass on to items made inside let nobody read it; an entry
// that allows of a kind not read here counts as letting another in.
bool AdmitsAnother(const ACL& list, PSID user) {
    for (DWORD i = 0; i < list.AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(const_cast<ACL*>(&list), i, &entry)) return true;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceFlags & INHERIT_ONLY_ACE) continue;
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == SYSTEM_AUDIT_ACE_TYPE)
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return true;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if ((allowed->Mask & kReadRights) == 0) continue;
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (!EqualSid(sid, user) && !IsWellKnown(sid, WinLocalSystemSid) &&
            !IsWellKnown(sid, WinBuiltinAdministratorsSid))
            return true;
    }
    return false;
}

}  // namespace

bool IsPrivateFile(FileHandle file) {
    if (!file.IsValid()) return false;
    // A refused allocation inside the module raises its own memory exception.
    try {
        std::vector<unsigned char> user;
        if (!ProcessUser(user)) return false;
        ACL* list = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (GetSecurityInfo(reinterpret_cast<HANDLE>(file.value), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                            &descriptor) != ERROR_SUCCESS)
            return false;
        const bool only =
            list != nullptr &&
            !AdmitsAnother(*list, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
        LocalFree(descriptor);
        return only;
    } catch (...) {
        return false;
    }
}

}  // namespace kri::platform

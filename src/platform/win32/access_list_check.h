// ExpectOwnerOnly: the test's check that what path names admits the process user with
// full access and nobody else (Wine also lists LocalSystem, which has every access
// anyway), with the inheritance flags given for the user's entry. For the Windows
// platform tests only.
//
// Thread rules: plain functions, on the test's thread.
#pragma once

#include <windows.h>
#include <aclapi.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kri::platform {

// The user the process runs as.
inline std::vector<unsigned char> ProcessUser() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, user.data(), size, &size));
    CloseHandle(token);
    return user;
}

// The security identifier of the system's own account, LocalSystem.
inline std::vector<unsigned char> LocalSystem() {
    std::vector<unsigned char> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    EXPECT_TRUE(CreateWellKnownSid(WinLocalSystemSid, nullptr, sid.data(), &size));
    return sid;
}

inline void ExpectOwnerOnly(const std::string& path, BYTE inheritance = 0) {
    const std::wstring wide(path.begin(), path.end());
    ACL* list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &list, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS))
        << path;
    ASSERT_NE(list, nullptr) << path;
    const std::vector<unsigned char> user = ProcessUser();
    PSID userSid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    std::vector<unsigned char> system = LocalSystem();
    bool userHasFullAccess = false;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(list, i, &ace));
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        ASSERT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << path << ": entry " << i;
        PSID sid = &allowed->SidStart;
        const bool isUser = EqualSid(sid, userSid) != 0;
        EXPECT_TRUE(isUser || EqualSid(sid, system.data()))
            << path << ": entry " << i << " admits another";
        if (isUser) {
            EXPECT_EQ(allowed->Header.AceFlags, inheritance) << path;
        }
        userHasFullAccess |= isUser && (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
    }
    EXPECT_TRUE(userHasFullAccess) << path;
    LocalFree(descriptor);
}

}  // namespace kri::platform

#include "platform/file_handle.h"

#include <windows.h>
#include <aclapi.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/test_folder.h"

namespace kri::platform {
namespace {

TEST(WindowsFileHandleTest, RefusesADevice) {
    for (const char* device : {"NUL", "\\\\.\\NUL"}) {
        FileHandle file = OpenFile(device, FileAccess::kWrite, FileCreation::kOpenExisting,
                                   FileSharing::kReaders);
        EXPECT_FALSE(file.IsValid()) << device;
        Close(file);
    }
}

// Opens path as another program would, asking to share everything.
HANDLE OpenAsAnotherProgram(const std::string& path, DWORD access) {
    const std::wstring wide(path.begin(), path.end());
    return CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(WindowsFileHandleTest, SharingHoldsAgainstOtherPrograms) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.Write("shared", "text");
    struct Row {
        const char* name;
        FileSharing sharing;
        DWORD otherAccess;
        bool otherOpens;
    };
    const Row rows[] = {
        {"readers admitted", FileSharing::kReaders, GENERIC_READ, true},
        {"writer refused", FileSharing::kReaders, GENERIC_WRITE, false},
        {"reader refused by no sharing", FileSharing::kNone, GENERIC_READ, false},
    };
    for (const Row& row : rows) {
        FileHandle ours = OpenFile(path.c_str(), FileAccess::kRead, FileCreation::kOpenExisting,
                                   row.sharing);
        ASSERT_TRUE(ours.IsValid()) << row.name;
        HANDLE other = OpenAsAnotherProgram(path, row.otherAccess);
        EXPECT_EQ(other != INVALID_HANDLE_VALUE, row.otherOpens) << row.name;
        if (other == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << row.name;
        } else {
            CloseHandle(other);
        }
        Close(ours);
    }
}

// The user the process runs as.
std::vector<unsigned char> ProcessUser() {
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
std::vector<unsigned char> LocalSystem() {
    std::vector<unsigned char> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    EXPECT_TRUE(CreateWellKnownSid(WinLocalSystemSid, nullptr, sid.data(), &size));
    return sid;
}

// Whether the item at path admits the process user with full access and nobody else
// (Wine also lists LocalSystem, which has every access anyway).
void ExpectOwnerOnly(const std::string& path) {
    const std::wstring wide(path.begin(), path.end());
    ACL* list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &list, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_NE(list, nullptr);
    const std::vector<unsigned char> user = ProcessUser();
    PSID userSid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    std::vector<unsigned char> system = LocalSystem();
    bool userHasFullAccess = false;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(list, i, &ace));
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        ASSERT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << path << " entry " << i;
        PSID sid = &allowed->SidStart;
        const bool isUser = EqualSid(sid, userSid) != 0;
        EXPECT_TRUE(isUser || EqualSid(sid, system.data()))
            << path << " entry " << i << " admits another";
        userHasFullAccess |= isUser && (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
    }
    EXPECT_TRUE(userHasFullAccess) << path;
    LocalFree(descriptor);
}

// The owner-only file and folder admit the process user alone; a plain file there admits
// Everyone to read it.
TEST(WindowsFileHandleTest, OwnerOnlyFileAdmitsTheProcessUserAlone) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.Path("secret");
    FileHandle secret = OpenFile(path.c_str(), FileAccess::kWrite, FileCreation::kCreateNew,
                                 FileSharing::kNone, FilePermissions::kOwnerOnly);
    ASSERT_TRUE(secret.IsValid());
    Close(secret);
    ExpectOwnerOnly(path);
}

TEST(WindowsFileHandleTest, OwnerOnlyFolderAdmitsTheProcessUserAlone) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.Path("mail");
    ASSERT_TRUE(MakeFolder(path.c_str(), FilePermissions::kOwnerOnly));
    ExpectOwnerOnly(path);
}

}  // namespace
}  // namespace kri::platform

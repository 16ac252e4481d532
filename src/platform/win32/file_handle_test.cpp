/*
 * Checks OpenFile against the live Windows system: which paths it accepts, what its sharing modes
 * let a second opener do, and which access list a new file gets. The sharing test holds one handle
 * from OpenFile while a plain CreateFileW call plays the other program.
 */
#include "platform/file_handle.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/test_folder.h"
#include "platform/win32/access_list_check.h"

namespace kri::platform {
namespace {

TEST(WindowsFileHandleTest, RefusesADevice) {
    for (const char* device : {"NUL", "\\\\.\\NUL"}) {
        // Windows opens NUL for writing without error, so the refusal comes from OpenFile's
        // GetFileType test, which closes the handle and returns an invalid one.
        FileHandle file = OpenFile(PathView(device), FileAccess::kWrite,
                                   FileCreation::kOpenExisting, FileSharing::kReaders);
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
    // kReaders becomes FILE_SHARE_READ, so a second GENERIC_READ open passes and GENERIC_WRITE
    // fails; kNone becomes 0, which refuses even reading.
    const Row rows[] = {
        {"readers admitted", FileSharing::kReaders, GENERIC_READ, true},
        {"writer refused", FileSharing::kReaders, GENERIC_WRITE, false},
        {"reader refused by no sharing", FileSharing::kNone, GENERIC_READ, false},
    };
    for (const Row& row : rows) {
        FileHandle ours = OpenFile(PathView(path), FileAccess::kRead, FileCreation::kOpenExisting,
                                   row.sharing);
        ASSERT_TRUE(ours.IsValid()) << row.name;
        HANDLE other = OpenAsAnotherProgram(path, row.otherAccess);
        EXPECT_EQ(other != INVALID_HANDLE_VALUE, row.otherOpens) << row.name;
        if (other == INVALID_HANDLE_VALUE) {
            // The code tells a refusal by sharing from other failures, such as a missing file.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << row.name;
        } else {
            CloseHandle(other);
        }
        // A reading handle left open here would make the later kNone open fail.
        Close(ours);
    }
}

// The owner-only file admits the process user alone (access_list_check.h).
TEST(WindowsFileHandleTest, OwnerOnlyFileAdmitsTheProcessUserAlone) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string path = folder.Path("secret");
    // Windows applies security attributes only to a file it creates, hence kCreateNew on an unused
    // path.
    FileHandle secret = OpenFile(PathView(path), FileAccess::kWrite, FileCreation::kCreateNew,
                                 FileSharing::kNone, FilePermissions::kOwnerOnly);
    ASSERT_TRUE(secret.IsValid());
    Close(secret);
    ExpectOwnerOnly(path);
}

}  // namespace
}  // namespace kri::platform

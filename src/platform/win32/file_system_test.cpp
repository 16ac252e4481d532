#include "platform/file_system.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/test_folder.h"
#include "platform/win32/access_list_check.h"

namespace kri::platform {
namespace {

// An owner-only folder admits the process user alone, with an entry that files and
// folders made inside inherit (Windows applies it; Wine gives new items its defaults).
TEST(WindowsFileSystemTest, OwnerOnlyFolderAdmitsTheProcessUserAlone) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string inner = folder.Path("mail");
    ASSERT_TRUE(MakeFolder(PathView(inner), FolderPermissions::kOwnerOnly));
    ExpectOwnerOnly(inner, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
}

}  // namespace
}  // namespace kri::platform

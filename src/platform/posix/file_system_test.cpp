#include "platform/file_system.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/test_folder.h"

namespace kri::platform {
namespace {

TEST(PosixFileSystemTest, ItemStatusFollowsLinks) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    folder.Write("file", "12345");
    std::filesystem::create_directory(folder.Path("folder"));
    std::filesystem::create_symlink(folder.Path("file"), folder.Path("link-to-file"));
    std::filesystem::create_directory_symlink(folder.Path("folder"), folder.Path("link-to-folder"));
    std::filesystem::create_symlink(folder.Path("missing"), folder.Path("dangling"));
    struct Row {
        const char* name;
        bool found;
        ItemKind kind;
    };
    const Row rows[] = {
        {"link-to-file", true, ItemKind::kFile},
        {"link-to-folder", true, ItemKind::kFolder},
        {"dangling", false, ItemKind::kNone},
    };
    for (const Row& row : rows) {
        ItemStatus status;
        EXPECT_EQ(ReadItemStatus(folder.Path(row.name).c_str(), status), row.found) << row.name;
        EXPECT_EQ(status.kind, row.kind) << row.name;
    }
    ItemStatus status;
    ASSERT_TRUE(ReadItemStatus(folder.Path("link-to-file").c_str(), status));
    EXPECT_EQ(status.size, 5u) << "the size of the file, not of the link";
}

TEST(PosixFileSystemTest, FolderReaderTellsALinkToAFolderIsAFolder) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    folder.Write("file", "x");
    std::filesystem::create_directory(folder.Path("sub"));
    std::filesystem::create_directory_symlink(folder.Path("sub"), folder.Path("link-to-sub"));
    std::filesystem::create_symlink(folder.Path("file"), folder.Path("link-to-file"));

    std::map<std::string, bool> seen;  // name -> isFolder
    FolderReader reader(folder.Path("").c_str());
    ASSERT_TRUE(reader.IsOpen());
    FolderEntry entry;
    while (reader.Next(entry)) seen.emplace(entry.name, entry.isFolder);
    const std::map<std::string, bool> expected = {
        {"file", false}, {"sub", true}, {"link-to-sub", true}, {"link-to-file", false}};
    EXPECT_EQ(seen, expected);
}

TEST(PosixFileSystemTest, OwnerOnlyFolderIsTheOwnersWhateverTheUmask) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    struct Row {
        const char* name;
        mode_t umask;
        FilePermissions permissions;
        mode_t mode;
    };
    const Row rows[] = {
        {"owner-only, no umask", 0, FilePermissions::kOwnerOnly, 0700},
        {"owner-only, a umask that takes the owner's bits", 0277, FilePermissions::kOwnerOnly,
         0700},
        {"plain, no umask", 0, FilePermissions::kDefault, 0777},
    };
    for (const Row& row : rows) {
        const std::string path = folder.Path(row.name);
        const mode_t previous = umask(row.umask);
        const bool made = MakeFolder(path.c_str(), row.permissions);
        umask(previous);
        ASSERT_TRUE(made) << row.name;
        struct stat status{};
        ASSERT_EQ(stat(path.c_str(), &status), 0) << row.name;
        EXPECT_EQ(status.st_mode & 0777, row.mode) << row.name;
    }
}

}  // namespace
}  // namespace kri::platform

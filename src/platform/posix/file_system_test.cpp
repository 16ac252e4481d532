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
        EXPECT_EQ(ReadItemStatus(PathView(folder.Path(row.name)), status), row.found) << row.name;
        EXPECT_EQ(status.kind, row.kind) << row.name;
    }
    ItemStatus status;
    ASSERT_TRUE(ReadItemStatus(PathView(folder.Path("link-to-file")), status));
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
    FolderReader reader(PathView(folder.Path("")));
    ASSERT_TRUE(reader.IsOpen());
    FolderEntry entry;
    while (reader.Next(entry)) seen.emplace(entry.name, entry.isFolder);
    const std::map<std::string, bool> expected = {
        {"file", false}, {"sub", true}, {"link-to-sub", true}, {"link-to-file", false}};
    EXPECT_EQ(seen, expected);
}

TEST(PosixFileSystemTest, OwnerOnlyFoldersHoldWhateverTheUmask) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const mode_t previous = umask(0);
    const bool ownerOnly =
        MakeFolder(PathView(folder.Path("owner-only")), FolderPermissions::kOwnerOnly);
    const bool plain = MakeFolder(PathView(folder.Path("plain")));
    umask(previous);
    ASSERT_TRUE(ownerOnly);
    ASSERT_TRUE(plain);
    struct stat status{};
    ASSERT_EQ(stat(folder.Path("owner-only").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(folder.Path("plain").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0777u);
}

// Paths longer than the 255 bytes copied inline are copied to the heap instead,
// and reach the system whole.
TEST(PosixFileSystemTest, LongPathsReachTheSystemWhole) {
    const TestFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string name(250, 'n');
    const std::string path = folder.Write(name, "12345");
    ASSERT_GT(path.size(), 255u);
    ItemStatus status;
    ASSERT_TRUE(ReadItemStatus(PathView(path), status));
    EXPECT_EQ(status.size, 5u);
    EXPECT_FALSE(ReadItemStatus(PathView(path.data(), path.size() - 1), status))
        << "one byte short";
    EXPECT_TRUE(RemoveFile(PathView(path)));
}

}  // namespace
}  // namespace kri::platform

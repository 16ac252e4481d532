#include "files/folder_specification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files_test_support.h"

namespace kri {
namespace {

namespace fs = std::filesystem;
using platform::TestFolder;
using testing::Native;
using testing::PathIn;
using testing::StdString;

std::vector<std::string> Names(const std::vector<KRIFileSystemItem>& items) {
    std::vector<std::string> names;
    for (const KRIFileSystemItem& item : items) names.push_back(StdString(item.Path()));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderSpecificationTest, CreateFolderMakesTheFoldersAbove) {
    TestFolder folder;
    const KRIFolderSpecification deep(PathIn(folder, "a/b/c"));
    EXPECT_TRUE(deep.CreateFolder());
    EXPECT_TRUE(deep.IsFolder());
    EXPECT_FALSE(deep.CreateFolder()) << "exists already";
    EXPECT_TRUE(KRIFolderSpecification(PathIn(folder, "a/b/d/")).CreateFolder());
    folder.Write("file", "x");
    EXPECT_FALSE(KRIFolderSpecification(PathIn(folder, "file/sub")).CreateFolder());
}

TEST(FolderSpecificationTest, ListsEntriesJoinedToTheFolder) {
    TestFolder folder;
    fs::create_directories(folder.Path(Native("box/inner")));
    folder.Write(Native("box/one.txt"), "1");
    folder.Write(Native("box/two.log"), "2");
    const KRIFolderSpecification box(PathIn(folder, "box"));
    const std::vector<std::string> all = {folder.Path(Native("box/inner")),
                                          folder.Path(Native("box/one.txt")),
                                          folder.Path(Native("box/two.log"))};
    EXPECT_EQ(Names(box.List()), all);
    EXPECT_EQ(Names(KRIFolderSpecification(PathIn(folder, "box/")).List()), all);
    const auto texts = [](const platform::FolderEntry& entry) {
        return !entry.isFolder && std::string(entry.name).ends_with(".txt");
    };
    EXPECT_EQ(Names(box.List(texts)), std::vector<std::string>{folder.Path(Native("box/one.txt"))});
    EXPECT_TRUE(KRIFolderSpecification(PathIn(folder, "missing")).List().empty());
}

TEST(FolderSpecificationTest, DeleteRemovesEverythingInside) {
    TestFolder folder;
    fs::create_directories(folder.Path(Native("tree/a/b")));
    folder.Write(Native("tree/top.txt"), "t");
    folder.Write(Native("tree/a/mid.txt"), "m");
    folder.Write(Native("tree/a/b/low.txt"), "l");
    EXPECT_TRUE(KRIFolderSpecification(PathIn(folder, "tree")).Delete());
    EXPECT_FALSE(fs::exists(folder.Path("tree")));
    EXPECT_FALSE(KRIFolderSpecification(PathIn(folder, "tree")).Delete());
}

// A link inside a deleted folder goes as a link; what it names stays untouched. Links are
// made on POSIX only: Windows allows them to privileged accounts.
TEST(FolderSpecificationTest, DeleteLeavesWhatLinksName) {
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
    TestFolder folder;
    fs::create_directories(folder.Path(Native("keep/inner")));
    folder.Write(Native("keep/precious.txt"), "p");
    fs::create_directories(folder.Path("doomed"));
    fs::create_directory_symlink(folder.Path("keep"), folder.Path(Native("doomed/to-folder")));
    fs::create_symlink(folder.Path(Native("keep/precious.txt")),
                       folder.Path(Native("doomed/to-file")));
    fs::create_symlink(folder.Path("nothing"), folder.Path(Native("doomed/dangling")));
    EXPECT_TRUE(KRIFolderSpecification(PathIn(folder, "doomed")).Delete());
    EXPECT_FALSE(fs::exists(folder.Path("doomed")));
    EXPECT_EQ(folder.Read(Native("keep/precious.txt")), "p");
    EXPECT_TRUE(fs::is_directory(folder.Path(Native("keep/inner"))));
}

}  // namespace
}  // namespace kri

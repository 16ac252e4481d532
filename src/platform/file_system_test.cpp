#include "platform/file_system.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/path.h"
#include "platform/test_folder.h"

namespace kri::platform {
namespace {

#if defined(_WIN32)
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

// The relative path of name inside folder.
std::string Join(const std::string& folder, const std::string& name) {
    return folder + kPathSeparator + name;
}

class FileSystemTest : public ::testing::Test {
 protected:
    void SetUp() override { ASSERT_TRUE(folder_.IsMade()); }

    std::string Path(const std::string& name) const { return folder_.Path(name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    void MakeSubfolder(const std::string& name) const {
        ASSERT_TRUE(std::filesystem::create_directory(Path(name)));
    }

    TestFolder folder_;
};

TEST_F(FileSystemTest, ItemStatusTellsKindSizeAndTime) {
    folder_.Write("file", "12345");
    MakeSubfolder("folder");
    struct Row {
        const char* name;
        std::string path;
        bool found;
        ItemKind kind;
    };
    const Row rows[] = {
        {"file", Path("file"), true, ItemKind::kFile},
        {"folder", Path("folder"), true, ItemKind::kFolder},
        {"folder with a trailing separator", Path("folder") + kPathSeparator, true,
         ItemKind::kFolder},
        {"device", kNullDevice, true, ItemKind::kOther},
        {"missing", Path("missing"), false, ItemKind::kNone},
        {"below a file", Path(Join("file", "x")), false, ItemKind::kNone},
        {"empty", "", false, ItemKind::kNone},
    };
    for (const Row& row : rows) {
        ItemStatus status;
        status.kind = ItemKind::kOther;  // must be reset on failure
        EXPECT_EQ(ReadItemStatus(row.path.c_str(), status), row.found) << row.name;
        EXPECT_EQ(status.kind, row.kind) << row.name;
    }
    ItemStatus status;
    EXPECT_FALSE(ReadItemStatus(nullptr, status));

    ASSERT_TRUE(ReadItemStatus(Path("file").c_str(), status));
    EXPECT_EQ(status.size, 5u);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(status.modifiedSeconds), static_cast<double>(now), 60.0);
}

TEST_F(FileSystemTest, MoveNeverReplaces) {
    folder_.Write("a", "first");
    folder_.Write("b", "second");
    EXPECT_FALSE(MoveItem(Path("a").c_str(), Path("b").c_str()));
    EXPECT_EQ(folder_.Read("a"), "first");
    EXPECT_EQ(folder_.Read("b"), "second");

    EXPECT_TRUE(MoveItem(Path("a").c_str(), Path("c").c_str()));
    EXPECT_FALSE(Exists("a"));
    EXPECT_EQ(folder_.Read("c"), "first");

    EXPECT_FALSE(MoveItem(Path("a").c_str(), Path("d").c_str())) << "the source is gone";
    EXPECT_FALSE(MoveItem(Path("c").c_str(), Path(Join("missing", "c")).c_str())) << "no such parent";
    EXPECT_FALSE(MoveItem("", Path("d").c_str()));
    EXPECT_FALSE(MoveItem(Path("c").c_str(), nullptr));

    MakeSubfolder("folder");
    folder_.Write(Join("folder", "inside"), "x");
    EXPECT_TRUE(MoveItem(Path("folder").c_str(), Path("moved").c_str()));
    EXPECT_EQ(folder_.Read(Join("moved", "inside")), "x");
}

TEST_F(FileSystemTest, RemoveFileAndFolder) {
    folder_.Write("file", "x");
    MakeSubfolder("empty");
    MakeSubfolder("full");
    folder_.Write(Join("full", "file"), "x");

    EXPECT_FALSE(RemoveFile(Path("empty").c_str())) << "a folder is no file";
    EXPECT_TRUE(RemoveFile(Path("file").c_str()));
    EXPECT_FALSE(Exists("file"));
    EXPECT_FALSE(RemoveFile(Path("file").c_str())) << "already gone";

    EXPECT_FALSE(RemoveFolder(Path("full").c_str())) << "not empty";
    EXPECT_TRUE(Exists(Join("full", "file")));
    EXPECT_TRUE(RemoveFolder(Path("empty").c_str()));
    EXPECT_FALSE(Exists("empty"));
    EXPECT_FALSE(RemoveFolder(Path(Join("full", "file")).c_str())) << "a file is no folder";
    EXPECT_FALSE(RemoveFile(""));
    EXPECT_FALSE(RemoveFolder(nullptr));
}

TEST_F(FileSystemTest, MakeFolderMakesOneLevel) {
    EXPECT_TRUE(MakeFolder(Path("new").c_str()));
    ItemStatus status;
    ASSERT_TRUE(ReadItemStatus(Path("new").c_str(), status));
    EXPECT_EQ(status.kind, ItemKind::kFolder);
    EXPECT_FALSE(MakeFolder(Path("new").c_str())) << "exists";
    EXPECT_FALSE(MakeFolder(Path(Join("missing", "new")).c_str())) << "no parent";
    EXPECT_FALSE(MakeFolder(""));
}

TEST_F(FileSystemTest, FlushFolderTakesFoldersOnly) {
    folder_.Write("file", "x");
    MakeSubfolder("sub");
    EXPECT_TRUE(FlushFolder(Path("sub").c_str()));
    EXPECT_TRUE(FlushFolder(Path("").c_str()));
    EXPECT_FALSE(FlushFolder(Path("file").c_str())) << "a file is no folder";
    EXPECT_FALSE(FlushFolder(Path("missing").c_str()));
    EXPECT_FALSE(FlushFolder(""));
}

TEST_F(FileSystemTest, FolderReaderListsEntriesWithTheirKind) {
    folder_.Write("file.txt", "x");
    folder_.Write(".hidden", "x");
    MakeSubfolder("sub");

    std::map<std::string, bool> seen;  // name -> isFolder
    FolderReader reader(Path("").c_str());
    ASSERT_TRUE(reader.IsOpen());
    FolderEntry entry;
    while (reader.Next(entry)) {
        EXPECT_TRUE(seen.emplace(entry.name, entry.isFolder).second) << entry.name << " twice";
    }
    const std::map<std::string, bool> expected = {
        {"file.txt", false}, {".hidden", false}, {"sub", true}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(reader.Next(entry)) << "stays at the end";
}

TEST_F(FileSystemTest, FolderReaderOfNothingIsEmpty) {
    MakeSubfolder("empty");
    folder_.Write("file", "x");
    struct Row {
        const char* name;
        std::string path;
        bool opens;
    };
    const Row rows[] = {
        {"empty folder", Path("empty"), true},
        {"missing", Path("missing"), false},
        {"a file", Path("file"), false},
        {"empty path", "", false},
    };
    for (const Row& row : rows) {
        FolderReader reader(row.path.c_str());
        EXPECT_EQ(reader.IsOpen(), row.opens) << row.name;
        FolderEntry entry;
        EXPECT_FALSE(reader.Next(entry)) << row.name;
    }
    FolderReader none(nullptr);
    EXPECT_FALSE(none.IsOpen());
}

}  // namespace
}  // namespace kri::platform

#include "platform/file_system.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_handle.h"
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
        EXPECT_EQ(ReadItemStatus(PathView(row.path), status), row.found) << row.name;
        EXPECT_EQ(status.kind, row.kind) << row.name;
    }
    ItemStatus status;
    EXPECT_FALSE(ReadItemStatus(PathView(), status));

    ASSERT_TRUE(ReadItemStatus(PathView(Path("file")), status));
    EXPECT_EQ(status.size, 5u);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(status.modifiedSeconds), static_cast<double>(now), 60.0);
}

TEST_F(FileSystemTest, MoveNeverReplaces) {
    folder_.Write("a", "first");
    folder_.Write("b", "second");
    EXPECT_FALSE(MoveItem(PathView(Path("a")), PathView(Path("b"))));
    EXPECT_EQ(folder_.Read("a"), "first");
    EXPECT_EQ(folder_.Read("b"), "second");

    EXPECT_TRUE(MoveItem(PathView(Path("a")), PathView(Path("c"))));
    EXPECT_FALSE(Exists("a"));
    EXPECT_EQ(folder_.Read("c"), "first");

    EXPECT_FALSE(MoveItem(PathView(Path("a")), PathView(Path("d")))) << "the source is gone";
    EXPECT_FALSE(MoveItem(PathView(Path("c")), PathView(Path(Join("missing", "c")))))
        << "no such parent";
    EXPECT_FALSE(MoveItem(PathView(), PathView(Path("d"))));
    EXPECT_FALSE(MoveItem(PathView(Path("c")), PathView()));

    MakeSubfolder("folder");
    folder_.Write(Join("folder", "inside"), "x");
    EXPECT_TRUE(MoveItem(PathView(Path("folder")), PathView(Path("moved"))));
    EXPECT_EQ(folder_.Read(Join("moved", "inside")), "x");
}

TEST_F(FileSystemTest, RemoveFileAndFolder) {
    folder_.Write("file", "x");
    MakeSubfolder("empty");
    MakeSubfolder("full");
    folder_.Write(Join("full", "file"), "x");

    EXPECT_FALSE(RemoveFile(PathView(Path("empty")))) << "a folder is no file";
    EXPECT_TRUE(RemoveFile(PathView(Path("file"))));
    EXPECT_FALSE(Exists("file"));
    EXPECT_FALSE(RemoveFile(PathView(Path("file")))) << "already gone";

    EXPECT_FALSE(RemoveFolder(PathView(Path("full")))) << "not empty";
    EXPECT_TRUE(Exists(Join("full", "file")));
    EXPECT_TRUE(RemoveFolder(PathView(Path("empty"))));
    EXPECT_FALSE(Exists("empty"));
    EXPECT_FALSE(RemoveFolder(PathView(Path(Join("full", "file"))))) << "a file is no folder";
    EXPECT_FALSE(RemoveFile(PathView()));
    EXPECT_FALSE(RemoveFolder(PathView()));
}

TEST_F(FileSystemTest, MakeFolderMakesOneLevel) {
    EXPECT_TRUE(MakeFolder(PathView(Path("new"))));
    ItemStatus status;
    ASSERT_TRUE(ReadItemStatus(PathView(Path("new")), status));
    EXPECT_EQ(status.kind, ItemKind::kFolder);
    EXPECT_FALSE(MakeFolder(PathView(Path("new")))) << "exists";
    EXPECT_FALSE(MakeFolder(PathView(Path(Join("missing", "new"))))) << "no parent";
    EXPECT_FALSE(MakeFolder(PathView()));
}

TEST_F(FileSystemTest, FlushFolderTakesFoldersOnly) {
    folder_.Write("file", "x");
    MakeSubfolder("sub");
    EXPECT_TRUE(FlushFolder(PathView(Path("sub"))));
    EXPECT_TRUE(FlushFolder(PathView(Path(""))));
    EXPECT_FALSE(FlushFolder(PathView(Path("file")))) << "a file is no folder";
    EXPECT_FALSE(FlushFolder(PathView(Path("missing"))));
    EXPECT_FALSE(FlushFolder(PathView()));
    const std::string withNul = Path("sub") + std::string(1, '\0') + "x";
    EXPECT_FALSE(FlushFolder(PathView(withNul))) << "a NUL names nothing";
}

TEST_F(FileSystemTest, FolderReaderListsEntriesWithTheirKind) {
    folder_.Write("file.txt", "x");
    folder_.Write(".hidden", "x");
    MakeSubfolder("sub");

    std::map<std::string, bool> seen;  // name -> isFolder
    FolderReader reader(PathView(Path("")));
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
        FolderReader reader(PathView(row.path));
        EXPECT_EQ(reader.IsOpen(), row.opens) << row.name;
        FolderEntry entry;
        EXPECT_FALSE(reader.Next(entry)) << row.name;
    }
    FolderReader none{PathView()};
    EXPECT_FALSE(none.IsOpen());
}

// The system reads a path only up to a NUL byte, so "file\0tail" would act on "file".
// Every call refuses such a path, whichever part of it names an existing item.
TEST_F(FileSystemTest, APathWithANulNamesNothing) {
    folder_.Write("file", "x");
    MakeSubfolder("empty");
    const auto withNul = [this](const std::string& name, const std::string& tail) {
        return Path(name) + std::string(1, '\0') + tail;
    };
    const std::string file = withNul("file", "tail");
    const std::string fileAtEnd = withNul("file", "");
    const std::string folder = withNul("empty", "tail");
    const std::string fresh = withNul("fresh", "tail");
    const auto opens = [](FileHandle file) {
        const bool valid = file.IsValid();
        Close(file);
        return valid;
    };
    ItemStatus status;
    struct Row {
        const char* name;
        std::function<bool()> call;
    };
    const Row rows[] = {
        {"status", [&] { return ReadItemStatus(PathView(file), status); }},
        {"status, NUL at the end", [&] { return ReadItemStatus(PathView(fileAtEnd), status); }},
        {"move from", [&] { return MoveItem(PathView(file), PathView(Path("moved"))); }},
        {"move to", [&] { return MoveItem(PathView(Path("file")), PathView(fresh)); }},
        {"remove file", [&] { return RemoveFile(PathView(file)); }},
        {"remove folder", [&] { return RemoveFolder(PathView(folder)); }},
        {"make folder", [&] { return MakeFolder(PathView(fresh)); }},
        {"make owner-only folder",
         [&] { return MakeFolder(PathView(fresh), FolderPermissions::kOwnerOnly); }},
        {"list folder", [&] { return FolderReader(PathView(folder)).IsOpen(); }},
        {"open file",
         [&] {
             return opens(OpenFile(PathView(file), FileAccess::kRead, FileCreation::kOpenExisting,
                                   FileSharing::kReaders));
         }},
        {"create file",
         [&] {
             return opens(OpenFile(PathView(fresh), FileAccess::kWrite, FileCreation::kCreateNew,
                                   FileSharing::kNone));
         }},
        {"open file inside, the file",
         [&] {
             return opens(
                 OpenFileInside(PathView(folder_.Path()), PathView(file), FileSharing::kReaders));
         }},
        {"open file inside, the folder",
         [&] {
             return opens(OpenFileInside(PathView(withNul("", "tail")), PathView(Path("file")),
                                         FileSharing::kReaders));
         }},
    };
    for (const Row& row : rows) EXPECT_FALSE(row.call()) << row.name;
    EXPECT_EQ(folder_.Read("file"), "x");
    EXPECT_TRUE(Exists("empty"));
    EXPECT_FALSE(Exists("fresh"));
    EXPECT_FALSE(Exists("moved"));
}

TEST_F(FileSystemTest, PathViewTakesTheGivenBytes) {
    folder_.Write("file", "x");
    const std::string path = Path("file") + "-and-more";
    ItemStatus status;
    EXPECT_TRUE(ReadItemStatus(PathView(path.data(), Path("file").size()), status))
        << "no NUL is needed after the bytes";
    EXPECT_FALSE(ReadItemStatus(PathView(path), status));
    EXPECT_FALSE(ReadItemStatus(PathView(nullptr, 5), status));
}

}  // namespace
}  // namespace kri::platform

#include "files/file_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/files_test_support.h"
#include "files/join_path.h"

namespace kri {
namespace {

using testing::Native;
using testing::StdString;
using testing::Text;

using FileCallsTest = testing::DataFolderTest;

// A NUL inside a path would let the system act on the item its first part names.
KRIString WithNul(const KRIString& path) { return path + KRIString("\0/x", 3); }

TEST(JoinPathTest, PutsOneSeparatorBetween) {
    const std::string sep(1, platform::kPathSeparator);
    const struct {
        const char* name;
        KRIString folder;
        KRIString expected;
    } rows[] = {
        {"plain folder", "log", Text("log" + sep + "msg1")},
        {"folder ending in a separator", Text("log" + sep), Text("log" + sep + "msg1")},
        {"root", Text(sep), Text(sep + "msg1")},
    };
    for (const auto& row : rows) {
        KRIString path;
        EXPECT_TRUE(files::JoinPath(row.folder, "msg1", path)) << row.name;
        EXPECT_EQ(StdString(path), StdString(row.expected)) << row.name;
    }
    KRIString untouched("kept");
    EXPECT_FALSE(files::JoinPath(KRIString(), "msg1", untouched))
        << "an empty folder names no place";
    EXPECT_EQ(StdString(untouched), "kept");
}

TEST_F(FileCallsTest, Kinds) {
    const struct {
        const char* name;
        KRIString path;
        bool exists, isFile, isFolder;
    } rows[] = {
        {"file", In("data/note.txt"), true, true, false},
        {"folder", In("data"), true, false, true},
        {"nothing", In("missing"), false, false, false},
        {"empty path", KRIString(), false, false, false},
        {"NUL inside", WithNul(In("data")), false, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(files::Exists(row.path), row.exists) << row.name;
        EXPECT_EQ(files::IsFile(row.path), row.isFile) << row.name;
        EXPECT_EQ(files::IsFolder(row.path), row.isFolder) << row.name;
    }
}

TEST_F(FileCallsTest, ModifiedSeconds) {
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(5);
    std::filesystem::last_write_time(folder_.Path(Native("data/note.txt")), stamp);
    const auto expected = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(stamp).time_since_epoch());
    std::int64_t seconds = 0;
    ASSERT_TRUE(files::ModifiedSeconds(In("data/note.txt"), seconds));
    EXPECT_EQ(seconds, expected.count());
    EXPECT_FALSE(files::ModifiedSeconds(In("missing"), seconds));
}

TEST_F(FileCallsTest, MoveNeverReplaces) {
    folder_.Write("taken", "taken");
    EXPECT_FALSE(files::Move(In("data/note.txt"), In("taken")));
    EXPECT_EQ(folder_.Read("taken"), "taken");
    EXPECT_FALSE(files::Move(In("missing"), In("other")));
    EXPECT_FALSE(files::Move(In("data/note.txt"), WithNul(In("moved"))));
    ASSERT_TRUE(files::Move(In("data/note.txt"), In("moved")));
    EXPECT_EQ(folder_.Read("moved"), "note");
    EXPECT_FALSE(files::Exists(In("data/note.txt")));
}

TEST_F(FileCallsTest, RemoveFileLeavesFolders) {
    EXPECT_FALSE(files::RemoveFile(In("data/sub")));
    EXPECT_TRUE(files::IsFolder(In("data/sub")));
    EXPECT_FALSE(files::RemoveFile(WithNul(In("data/note.txt"))));
    EXPECT_TRUE(files::RemoveFile(In("data/note.txt")));
    EXPECT_FALSE(files::Exists(In("data/note.txt")));
    EXPECT_FALSE(files::RemoveFile(In("data/note.txt")));
}

TEST_F(FileCallsTest, ListFolderVisitsEveryEntryUntilTold) {
    std::vector<std::pair<std::string, bool>> seen;
    EXPECT_TRUE(files::ListFolder(In("data"), [&](const KRIString& name, bool isFolder) {
        seen.emplace_back(StdString(name), isFolder);
        return true;
    }));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, bool>>{{"note.txt", false}, {"sub", true}}));

    int visits = 0;
    files::ListFolder(In("data"), [&](const KRIString&, bool) { return ++visits < 1; });
    EXPECT_EQ(visits, 1) << "a visitor that says stop is not called again";
    EXPECT_FALSE(files::ListFolder(In("missing"), [](const KRIString&, bool) { return true; }));
}

TEST_F(FileCallsTest, ReadWholeFileUpToItsLimit) {
    KRIString content("before");
    EXPECT_FALSE(files::ReadWholeFile(In("data/note.txt"), content, 4))
        << "a file of the limit's size";
    EXPECT_EQ(StdString(content), "before");
    EXPECT_FALSE(files::ReadWholeFile(In("missing"), content, 100));
    EXPECT_EQ(StdString(content), "before");
    ASSERT_TRUE(files::ReadWholeFile(In("data/note.txt"), content, 5));
    EXPECT_EQ(StdString(content), "note");
    folder_.Write("bytes", std::string("a\0b", 3));
    ASSERT_TRUE(files::ReadWholeFile(In("bytes"), content, 100));
    EXPECT_EQ(StdString(content), std::string("a\0b", 3));
}

TEST_F(FileCallsTest, ReadExactlyWantsTheWholeSize) {
    char bytes[8] = {};
    EXPECT_TRUE(files::ReadExactly(In("data/note.txt"), bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "note");
    EXPECT_FALSE(files::ReadExactly(In("data/note.txt"), bytes, 3)) << "longer than wanted";
    EXPECT_FALSE(files::ReadExactly(In("data/note.txt"), bytes, 5)) << "shorter than wanted";
    EXPECT_FALSE(files::ReadExactly(In("missing"), bytes, 4));
}

TEST_F(FileCallsTest, CreatePrivateFileMakesOnlyNewFiles) {
    ASSERT_TRUE(files::CreatePrivateFile(In("secret"), "s3cret", 6));
    EXPECT_EQ(folder_.Read("secret"), "s3cret");
    EXPECT_FALSE(files::CreatePrivateFile(In("secret"), "other", 5));
    EXPECT_EQ(folder_.Read("secret"), "s3cret") << "an existing file is left as it was";
    EXPECT_FALSE(files::CreatePrivateFile(WithNul(In("data")), "x", 1));
    EXPECT_FALSE(files::CreatePrivateFile(In("missing/secret"), "x", 1));
    EXPECT_TRUE(files::CreatePrivateFile(In("empty"), "", 0));
    EXPECT_TRUE(files::IsFile(In("empty")));
}

TEST_F(FileCallsTest, MakePrivateFolderMakesOneLevel) {
    EXPECT_TRUE(files::MakePrivateFolder(In("store")));
    EXPECT_TRUE(files::IsFolder(In("store")));
    EXPECT_FALSE(files::MakePrivateFolder(In("store"))) << "exists already";
    EXPECT_FALSE(files::MakePrivateFolder(In("a/b"))) << "its parent is missing";
    EXPECT_FALSE(files::MakePrivateFolder(WithNul(In("x"))));
    EXPECT_TRUE(files::FlushFolder(In("store")));
    EXPECT_FALSE(files::FlushFolder(In("missing")));
}

#if !defined(_WIN32)  // Windows has no mode bits; the platform tests check its access lists
TEST_F(FileCallsTest, PrivateItemsAreTheOwnersAlone) {
    namespace stdfs = std::filesystem;
    ASSERT_TRUE(files::CreatePrivateFile(In("secret"), "s", 1));
    ASSERT_TRUE(files::MakePrivateFolder(In("store")));
    EXPECT_EQ(stdfs::status(folder_.Path("secret")).permissions(),
              stdfs::perms::owner_read | stdfs::perms::owner_write);
    EXPECT_EQ(stdfs::status(folder_.Path("store")).permissions(), stdfs::perms::owner_all);
}
#endif

}  // namespace
}  // namespace kri
